# pelvo_add_module(<target> <URI> [LIBS ...])
# One static library and one QML module per source folder. Every C++ file below the folder and every
# QML file below its qml/ folder belongs to it, so adding a file never means editing a list.
# QML files named like a singleton in SINGLETONS get the singleton flag.
function(pelvo_add_module target uri)
    cmake_parse_arguments(M "" "" "LIBS;SINGLETONS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/qml/")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    file(GLOB_RECURSE qml CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/qml/*.qml)
    foreach(s IN LISTS M_SINGLETONS)
        set_source_files_properties(qml/${s}.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endforeach()
    set(dirs ${dir})
    foreach(f IN LISTS sources)
        get_filename_component(d ${f} DIRECTORY)
        list(APPEND dirs ${d})
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    string(REPLACE "." "/" uripath ${uri})
    # The module's dependencies, declared in its qmldir so that tools (qmllint, the QML compiler)
    # resolve the C++ base types and the other Pelvo modules it uses: every Pelvo module it links,
    # and QtQuick when it links Qt Quick.
    set_property(GLOBAL PROPERTY PELVO_QML_URI_${target} ${uri})
    set(deps)
    foreach(lib IN LISTS M_LIBS)
        get_property(dep GLOBAL PROPERTY PELVO_QML_URI_${lib})
        if(dep)
            list(APPEND deps ${dep})
        elseif(lib STREQUAL "Qt6::Quick")
            list(APPEND deps QtQuick)
        elseif(lib STREQUAL "Qt6::Qml")
            list(APPEND deps QtQml)
        endif()
    endforeach()
    if(deps)
        set(deparg DEPENDENCIES ${deps})
    endif()

    qt_add_library(${target} STATIC)
    if(qml)
        set(qmlarg QML_FILES ${qml})
    endif()
    qt_add_qml_module(${target}
        URI ${uri}
        VERSION 1.0
        OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uripath}
        RESOURCE_PREFIX /qt/qml
        ${deparg}
        ${qmlarg}
        SOURCES ${sources}
    )
    # The generated type registrations include headers by their base name.
    target_include_directories(${target} PRIVATE ${dirs})
    target_include_directories(${target} PUBLIC ${dir} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${M_LIBS})
endfunction()
