# The program's resources: the Windows icon and version record, and on Linux
# the desktop entry, the icon theme images and the AppStream metainfo.
# The icon files are written by make_icon.py; run it again after changing it.

include(GNUInstallDirs)

# Adds the icon and the version record to the executable `target`.
function(trovalin_add_resources target)
    if(NOT WIN32)
        return()
    endif()
    set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    target_sources(${target} PRIVATE ${dir}/trovalin.rc)
    # The script takes these in as raw data, which no dependency scanner sees.
    set(images icon-group.bin icon-30001.bin icon-30002.bin icon-30003.bin)
    list(TRANSFORM images PREPEND ${dir}/)
    set_source_files_properties(${dir}/trovalin.rc TARGET_DIRECTORY ${target}
        PROPERTIES OBJECT_DEPENDS "${images}")
    if(MSVC)
        # The resource script is the whole resource table: no manifest from the linker.
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
endfunction()

# The desktop entry, the theme icons and the metainfo all go by one id.
if(UNIX AND NOT APPLE)
    block()  # keeps dir and id to this file
        set(dir ${CMAKE_CURRENT_LIST_DIR})
        set(id org.example.trovalin)
        install(FILES ${dir}/${id}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        foreach(size 16 32)
            install(FILES ${dir}/trovalin-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${id}.png)
        endforeach()
        install(FILES ${dir}/${id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    endblock()
endif()
