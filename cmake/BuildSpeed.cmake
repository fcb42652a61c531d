# Build speed, applied from the top-level CMakeLists so that a new target gets it without an edit of
# its own:
# - ccache, when present, runs every compile (with the settings it needs to cache compiles that use a
#   precompiled header);
# - the Qt-heavy targets (everything that reaches Qt Widgets) share one precompiled header of the Qt
#   and standard headers most of the program includes, built once (parvela_pch);
# - the test executables are unity builds: a handful of test files compiled as one, since each of
#   them spends most of its time parsing the same Qt, gtest and program headers.
# A source that cannot join a unity batch (a file-local name clashing with another file's) is better
# fixed by renaming; where that is not possible, set SKIP_UNITY_BUILD_INCLUSION on that source.
# PARVELA_FAST_BUILD=OFF turns the precompiled header and the unity builds off (to find a missing
# include, for one).

option(PARVELA_FAST_BUILD "Precompiled headers for the Qt targets, unity builds for the tests" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Without this sloppiness ccache refuses to cache a compile that includes a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CCACHE_PROGRAM})
endif()

# The shared precompiled header; call once Qt has been found, before the targets are made.
function(parvela_add_shared_pch)
  if(NOT PARVELA_FAST_BUILD OR NOT TARGET Qt6::Widgets)
    return()
  endif()
  add_library(parvela_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(parvela_pch PRIVATE Qt6::Widgets)
  set_target_properties(parvela_pch PROPERTIES AUTOMOC OFF)
  target_precompile_headers(parvela_pch PRIVATE
    <algorithm> <cstdint> <functional> <memory> <optional> <string> <string_view> <vector>
    <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QDialog> <QDir> <QFile> <QFileInfo>
    <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QObject>
    <QPlainTextEdit> <QProgressBar> <QPushButton> <QString> <QStringList> <QTableView> <QTimer>
    <QToolButton> <QVBoxLayout> <QWidget>)
endfunction()

# True in out_var when target links Qt Widgets, directly or through the program's libraries.
function(_parvela_reaches_widgets target out_var)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "Qt6::Widgets")
      set(${out_var} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(type ${current} TYPE)
    get_target_property(imported ${current} IMPORTED)
    set(links)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:X> and the like: look at what they name.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} FALSE PARENT_SCOPE)
endfunction()

function(_parvela_targets_under dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _parvela_targets_under(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# Call at the end of the top-level CMakeLists, once every target exists.
function(parvela_apply_build_speed)
  if(NOT PARVELA_FAST_BUILD)
    return()
  endif()
  _parvela_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target STREQUAL "parvela_pch")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(type STREQUAL "EXECUTABLE" AND source_dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
    if(TARGET parvela_pch)
      get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      _parvela_reaches_widgets(${target} heavy)
      if(heavy AND NOT own_pch AND NOT reused)
        target_precompile_headers(${target} REUSE_FROM parvela_pch)
      endif()
    endif()
  endforeach()
endfunction()
