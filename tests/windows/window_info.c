/* Prints what Windows itself knows of the visible top-level windows with the
 * given caption, one line each, for the checks to compare:
 *   style=0x… exstyle=0x… window=L,T,R,B client=L,T,R,B workarea=L,T,R,B
 * (the client rectangle in screen coordinates). Exit status 0, also when
 * there is none.
 *   window_info CAPTION */
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

static const wchar_t *wanted;

static void print_rect(const char *name, RECT rect)
{
    printf(" %s=%ld,%ld,%ld,%ld", name, rect.left, rect.top, rect.right, rect.bottom);
}

static BOOL CALLBACK visit(HWND window, LPARAM unused)
{
    (void)unused;
    wchar_t caption[256];
    if (!IsWindowVisible(window) || InternalGetWindowText(window, caption, 256) <= 0
        || wcscmp(caption, wanted) != 0)
        return TRUE;

    RECT outer;
    RECT client;
    RECT work;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

    printf("style=0x%08lx exstyle=0x%08lx", (unsigned long)GetWindowLongW(window, GWL_STYLE),
           (unsigned long)GetWindowLongW(window, GWL_EXSTYLE));
    print_rect("window", outer);
    print_rect("client", client);
    print_rect("workarea", work);
    printf("\n");
    return TRUE;
}

int main(void)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == NULL || count != 2) {
        fprintf(stderr, "usage: window_info CAPTION\n");
        return 2;
    }
    wanted = arguments[1];
    EnumWindows(visit, 0);
    fflush(stdout);
    LocalFree(arguments);
    return 0;
}
