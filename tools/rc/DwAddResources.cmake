# dw_add_resources(<target> <script.rc> [SYMBOL <name>] [INCLUDE_DIRS <dir>...]
#                  [DEPENDS <file>...])
#
# Compiles a resource script at build time with dw_rc and adds the generated
# C++ source to <target>. The source defines
#   const dw::res::Module dw::res::modules::<name>;
# (<name> defaults to the script's file name), which the program registers
# under its HINSTANCE. The script's #include'd headers and its bitmap, icon
# and cursor files are tracked through a dependency file; DEPENDS adds more.
function(dw_add_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SYMBOL" "INCLUDE_DIRS;DEPENDS")
  get_filename_component(script_path "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(stem "${script}" NAME_WE)
  if(NOT arg_SYMBOL)
    string(MAKE_C_IDENTIFIER "${stem}" arg_SYMBOL)
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_rc.cpp")
  set(includes)
  foreach(dir ${arg_INCLUDE_DIRS})
    get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND includes -I "${dir}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND dw_rc ${includes} --symbol ${arg_SYMBOL} -o "${out}" -d "${out}.d" "${script_path}"
    DEPENDS dw_rc "${script_path}" ${arg_DEPENDS}
    DEPFILE "${out}.d"
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  # The generated source includes the win32 headers.
  target_link_libraries(${target} PUBLIC dw_win32)
endfunction()
