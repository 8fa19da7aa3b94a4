# The client's packaged resources: res/ packed into bundles under the build tree. The engine
# finds them there unless TOLVARO_PACKAGED_DIR names another folder.
set(TOLVARO_PACKAGED_DIR ${CMAKE_BINARY_DIR}/packaged)
file(GLOB_RECURSE TOLVARO_RES_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaged.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/res -DDST=${TOLVARO_PACKAGED_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/PackBundles.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/packaged.stamp
  DEPENDS ${TOLVARO_RES_FILES} ${PROJECT_SOURCE_DIR}/cmake/PackBundles.cmake
  COMMENT "Packing res/ into ${TOLVARO_PACKAGED_DIR}")
add_custom_target(tolvaro_packaged ALL DEPENDS ${CMAKE_BINARY_DIR}/packaged.stamp)
