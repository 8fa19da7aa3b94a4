# Builds the packaged resource folder from res/ (all but res/Remote, which the content server
# publishes; see PackContent.cmake).
# Run as: cmake -DSRC=<res> -DDST=<packaged> -P PackBundles.cmake
include(${CMAKE_CURRENT_LIST_DIR}/BundleTree.cmake)
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST})
pack_tree(${SRC} ${DST} "^Remote/")
