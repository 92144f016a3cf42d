# What the web target (TargetWeb.cpp, TargetWeb.js, TargetWebLibrary.js) needs from the link of any
# program built on the engine: the file system with IndexedDB behind the data folder, mounted by
# the pre-run script, the page's entry points, and the runtime functions SDL's audio calls
# (emscripten leaves them out otherwise; a file keeps their "$" away from the shell), one of them
# replaced by the target's own.
set(web_functions ${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.json)
file(WRITE ${web_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(isopath_engine PUBLIC
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/TargetWeb.js"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/TargetWebLibrary.js"
  -sEXPORTED_FUNCTIONS=_main,_isopath_dump,_isopath_back,_isopath_set_hidden,_isopath_step_frames
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_functions}
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1
  -sENVIRONMENT=web)
set_property(TARGET isopath_engine APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/TargetWeb.js
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/TargetWebLibrary.js)
