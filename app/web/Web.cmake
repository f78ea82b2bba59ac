# The browser build: pathpaw.js + pathpaw.wasm + pathpaw.data beside our own
# page. The content comes packed by the native build (PATHPAW_WEB_CONTENT).
set(PATHPAW_WEB_CONTENT "" CACHE PATH "A native build's packed content folder")
if(NOT EXISTS "${PATHPAW_WEB_CONTENT}/settings/build.json")
  message(FATAL_ERROR "PATHPAW_WEB_CONTENT must name a native build's content folder (got '${PATHPAW_WEB_CONTENT}')")
endif()
set(font_dir /usr/share/fonts/truetype/dejavu)

add_executable(pathpaw ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
target_link_libraries(pathpaw PRIVATE pathpaw_app)
pathpaw_warnings(pathpaw)
set_target_properties(pathpaw PROPERTIES SUFFIX ".js")
target_link_options(pathpaw PRIVATE
  -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
  -sEXPORTED_FUNCTIONS=[_main,_pathpaw_frame_count,_pathpaw_flush_storage]
  # SDL's audio needs these two runtime helpers; a file keeps their "$" away
  # from the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json
  -lidbfs.js
  # SHELL: keeps CMake from merging the repeated flag.
  "SHELL:--preload-file ${PATHPAW_WEB_CONTENT}@/content"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set(web_out ${PROJECT_BINARY_DIR}/web)
set_target_properties(pathpaw PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out})
add_custom_command(TARGET pathpaw POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${web_out}/index.html)
