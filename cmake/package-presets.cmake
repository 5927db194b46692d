# Prints one line for each package preset of CMakePresets.json: its name,
# its configure preset and its display name.
#   cmake -P cmake/package-presets.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" packagePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${presets}" packagePresets ${i} name)
  string(JSON configure GET "${presets}" packagePresets ${i} configurePreset)
  string(JSON description GET "${presets}" packagePresets ${i} displayName)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name} ${configure} ${description}")
endforeach()
