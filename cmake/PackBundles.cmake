# Builds the packaged resource folder from res/: every folder whose name ends in ".bdl" becomes
# a zip bundle of that name holding the folder's files; every other file is copied as it is.
# Run as: cmake -DSRC=<res> -DDST=<packaged> -P PackBundles.cmake
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST})
file(GLOB_RECURSE all_files RELATIVE ${SRC} ${SRC}/*)
set(bundles)
foreach(rel ${all_files})
  if(rel MATCHES "^(.*\\.bdl)/")
    list(APPEND bundles ${CMAKE_MATCH_1})
  else()
    get_filename_component(dir ${rel} DIRECTORY)
    file(COPY ${SRC}/${rel} DESTINATION ${DST}/${dir})
  endif()
endforeach()
list(REMOVE_DUPLICATES bundles)
foreach(bundle ${bundles})
  file(GLOB_RECURSE entries RELATIVE ${SRC}/${bundle} ${SRC}/${bundle}/*)
  list(SORT entries)
  get_filename_component(dir ${DST}/${bundle} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${DST}/${bundle} --format=zip --mtime=2000-01-01 ${entries}
    WORKING_DIRECTORY ${SRC}/${bundle}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "packing ${bundle} failed")
  endif()
endforeach()
