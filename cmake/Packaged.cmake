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
          ${PROJECT_SOURCE_DIR}/cmake/BundleTree.cmake
  COMMENT "Packing res/ into ${TOLVARO_PACKAGED_DIR}")
add_custom_target(tolvaro_packaged ALL DEPENDS ${CMAKE_BINARY_DIR}/packaged.stamp)

# What the local content server publishes (devserver serves this folder): res/Remote packed
# the same way, with version files and the manifest.
set(TOLVARO_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/content.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/res/Remote
          -DCONFIG=${PROJECT_SOURCE_DIR}/res/Config/configs.bdl
          -DDST=${TOLVARO_CONTENT_DIR}/android/v50
          -P ${PROJECT_SOURCE_DIR}/cmake/PackContent.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content.stamp
  DEPENDS ${TOLVARO_RES_FILES} ${PROJECT_SOURCE_DIR}/cmake/PackContent.cmake
          ${PROJECT_SOURCE_DIR}/cmake/BundleTree.cmake
  COMMENT "Packing res/Remote into ${TOLVARO_CONTENT_DIR}")
add_custom_target(tolvaro_content ALL DEPENDS ${CMAKE_BINARY_DIR}/content.stamp)
