/*
 * Builds the controls of the tool windows and replaces Qt's accessibility objects for their fields
 * and labels. The makers share one template; those for fields and labels first install a factory,
 * which Qt calls when it needs an interface for an object. labelField ties a letter to its field
 * through the buddy pointer, and both accessibility classes read that pointer when asked, so the
 * relation holds from either side with no state of its own.
 */
#include "app/controls.h"

#include "app/tool_window.h"

#include <QtGui/QAccessible>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

// Searches the whole window, as letter and field may have different parents. The first label whose
// buddy is the field is taken; null when there is none.
QLabel *letterOf(const QLineEdit &field)
{
    for (QLabel *label : field.window()->findChildren<QLabel *>()) {
        if (label->buddy() == &field)
            return label;
    }
    return nullptr;
}

// What Qt's own interface for a field offers, except its labels: Qt takes any
// sibling label that names the field plus an enclosing frame's caption, so one
// field would have two labels and a field outside the letter's frame none.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit FieldAccessible(QLineEdit *field) : QAccessibleWidget(field, QAccessible::EditableText)
    {}

    // The result is a bare pointer that the caller casts to the interface it asked for, so each
    // base must be selected by a cast here: the text bases lie at other addresses than the
    // QAccessibleWidget part.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    [[nodiscard]] QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return field().text();
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        // QLineEdit::setText changes a read-only field too, so the refusal has to be made here.
        if (type == QAccessible::Value && !field().isReadOnly())
            field().setText(text);
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = field().isReadOnly();
        state.editable = !field().isReadOnly();
        state.selectableText = true;
        state.hasPopup = field().contextMenuPolicy() != Qt::NoContextMenu
            && field().contextMenuPolicy() != Qt::PreventContextMenu;
        return state;
    }

    [[nodiscard]] Relations relations(QAccessible::Relation match) const override
    {
        Relations found = QAccessibleWidget::relations(match);
        // Qt's label entries go first, whatever was asked for, so that the buddy letter added
        // below is the one label; a field without a letter reports none.
        found.removeIf(
            [](const auto &relation) { return relation.second.testFlag(QAccessible::Label); });
        if (match.testFlag(QAccessible::Label)) {
            if (QLabel *letter = letterOf(field()))
                found.append({QAccessible::queryAccessibleInterface(letter), QAccessible::Label});
        }
        return found;
    }

    // Text
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
        // A line edit has at most one selection, so index 0 is the one that can exist; otherwise
        // the range stays 0 to 0.
        if (selectionIndex == 0 && field().hasSelectedText()) {
            *startOffset = field().selectionStart();
            *endOffset = field().selectionEnd();
        }
    }
    [[nodiscard]] int selectionCount() const override { return field().hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // With room for one selection, adding replaces the current one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // Qt wants a start and a length: offsets 2 and 5 become start 2, length 3.
        if (selectionIndex == 0)
            field().setSelection(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int cursorPosition() const override { return field().cursorPosition(); }
    void setCursorPosition(int position) override { field().setCursorPosition(position); }
    [[nodiscard]] QString text(int startOffset, int endOffset) const override
    {
        // A length of -1 makes mid run to the end, so offsets 3 and 2 would give the rest of the
        // text instead of nothing.
        if (startOffset > endOffset)
            return {};
        return field().text().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override
    {
        return static_cast<int>(field().text().size());
    }
    [[nodiscard]] QRect characterRect(int offset) const override
    {
        // Measured from the caret, whose place Qt gives with the text's scrolling.
        const QString text = field().text();
        // The position after the last character is a valid caret place but has no character, so it
        // gets an empty rectangle.
        if (offset < 0 || offset >= text.size())
            return {};
        const QRect caret = field().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(field().font());
        const int caretAt = field().cursorPosition();
        // The stretch between caret and character is measured from whichever comes first. With the
        // caret at 5, offset 2 measures three characters and goes left by their width; offset 7
        // measures two and goes right.
        const int from = std::min(offset, caretAt);
        const int between = metrics.horizontalAdvance(text.mid(from, std::abs(offset - caretAt)));
        const int left = caret.x() + (offset < caretAt ? -between : between);
        const QPoint topLeft = field().mapToGlobal(QPoint(left, caret.y()));
        return {topLeft, QSize(metrics.horizontalAdvance(text.at(offset)), caret.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint &point) const override
    {
        // The point arrives in screen coordinates, while the field counts from its own corner.
        return field().cursorPositionAt(field().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moving the caret is what scrolls the field. The start comes last, so it is in view even
        // when the substring is wider than the field; the caret stays there.
        field().setCursorPosition(endIndex);
        field().setCursorPosition(startIndex);
    }
    [[nodiscard]] QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Deleting (empty text) and inserting (equal offsets) both come through here, so this
        // check covers all three edits.
        if (field().isReadOnly() || startOffset > endOffset)
            return;
        // Replacing 2 to 4 in "abcdef" with "X" gives "abXef".
        field().setText(field().text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The cast holds because the constructor takes nothing but a QLineEdit.
    [[nodiscard]] QLineEdit &field() const { return *static_cast<QLineEdit *>(widget()); }
};

// A label announced by its own text alone. Qt names an empty label after the
// caption of the frame around it, so an empty result line would read as the
// frame's title.
class LineAccessible : public QAccessibleWidget
{
public:
    explicit LineAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    [[nodiscard]] QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name)
            return QAccessibleWidget::text(type);
        // A name set explicitly wins; otherwise the text is returned even when empty, without
        // asking Qt's fallback.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? label().text() : name;
    }

    [[nodiscard]] Relations relations(QAccessible::Relation match) const override
    {
        Relations found = QAccessibleWidget::relations(match);
        // The mirror of FieldAccessible::relations: the letter reports the field it labels, and a
        // label without a buddy adds nothing.
        if (match.testFlag(QAccessible::Labelled) && label().buddy() != nullptr)
            found.append(
                {QAccessible::queryAccessibleInterface(label().buddy()), QAccessible::Labelled});
        return found;
    }

private:
    [[nodiscard]] QLabel &label() const { return *static_cast<QLabel *>(widget()); }
};

// Only the program's own windows get these interfaces; the error report and
// the toolkit's popups keep Qt's.
QAccessibleInterface *controlAccessible(const QString &className, QObject *object)
{
    const auto *widget = qobject_cast<QWidget *>(object);
    // Null sends Qt on to the next factory. An object that is no widget fails the first test,
    // before its window is asked for.
    if (widget == nullptr || qobject_cast<const ToolWindow *>(widget->window()) == nullptr)
        return nullptr;
    // Qt asks with the object's own class name and then its base classes' names, so the name
    // guarantees the cast, for subclasses too.
    if (className == u"QLineEdit"_s)
        return new FieldAccessible(static_cast<QLineEdit *>(object));
    if (className == u"QLabel"_s)
        return new LineAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

// The makers call this, and widgets need a QApplication, so Qt's factory is already in place. The
// static's initializer runs on the first call alone, however many controls follow.
void useControlAccessibility()
{
    // Later factories come first, and Qt's own is installed with the application.
    static const bool installed = [] {
        QAccessible::installFactory(controlAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

// The caption pack is empty for a field and one string for the others; it precedes the parent, as
// in the Qt constructors. The container owns the control.
template <typename Control, typename... Caption>
Control *make(QWidget &container, const QString &name, QRect twips, const Caption &...caption)
{
    auto *control = new Control(caption..., &container);
    control->setObjectName(name);
    // Position and size are rounded separately: 600, 240, 2415, 255 twips become 40, 16, 161, 17
    // pixels, counted from the container's corner.
    control->setGeometry(twipsRect(twips.left(), twips.top(), twips.width(), twips.height()));
    return control;
}

} // namespace

QLineEdit *makeField(QWidget &container, const QString &name, QRect twips)
{
    // Installed before the control exists, since Qt keeps the first interface it makes for an
    // object.
    useControlAccessibility();
    auto *field = make<QLineEdit>(container, name, twips);
    // Qt cuts a field at 32,767 UTF-16 units without a word, even between the
    // two halves of a character.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

QLabel *makeLabel(QWidget &container, const QString &name, QRect twips, const QString &caption)
{
    useControlAccessibility();
    return make<QLabel>(container, name, twips, caption);
}

QPushButton *makeButton(QWidget &container, const QString &name, QRect twips,
                        const QString &caption)
{
    // No factory is needed here: controlAccessible leaves buttons to Qt.
    return make<QPushButton>(container, name, twips, caption);
}

QGroupBox *makeFrame(QWidget &container, const QString &name, QRect twips, const QString &caption)
{
    auto *frame = make<QGroupBox>(container, name, twips, caption);
    // The style object is shared by the frames; setStyle neither takes ownership nor passes it on
    // to the controls inside.
    if (QStyle *style = frameStyle())
        frame->setStyle(style);
    // Qt would name a frame inside a frame after the outer one's title.
    frame->setAccessibleName(caption);
    return frame;
}

void labelField(QLabel &letter, QLineEdit &field)
{
    // The buddy feeds the relations of both accessibility classes. The name set next is a copy, so
    // the letter needs its final text before this call.
    letter.setBuddy(&field);
    // Qt finds a name only among the field's siblings, and a field need not be
    // its letter's sibling.
    field.setAccessibleName(letter.text());
}

// Raising from the back of the list leaves the first entry on top: for A, B, C the order is C, B,
// A. raise() works among siblings, so each call should list one container's children.
void stackTopDown(std::initializer_list<QWidget *> children)
{
    for (auto it = std::rbegin(children); it != std::rend(children); ++it)
        (*it)->raise();
}

} // namespace app
