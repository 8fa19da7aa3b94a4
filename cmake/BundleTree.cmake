# pack_tree(SRC DST [SKIP regex]): every folder of SRC whose name ends in ".bdl" becomes a zip
# bundle of that name under DST holding the folder's files; every other file is copied as it is.
# Entries are sorted and dated 2000-01-01, so the same sources always give the same bytes.
function(pack_tree src dst)
  set(skip "${ARGV2}")
  file(GLOB_RECURSE all_files RELATIVE ${src} ${src}/*)
  set(bundles)
  foreach(rel ${all_files})
    if(skip AND rel MATCHES "${skip}")
      continue()
    endif()
    if(rel MATCHES "^(.*\\.bdl)/")
      list(APPEND bundles ${CMAKE_MATCH_1})
    else()
      get_filename_component(dir ${rel} DIRECTORY)
      file(COPY ${src}/${rel} DESTINATION ${dst}/${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES bundles)
  foreach(bundle ${bundles})
    file(GLOB_RECURSE entries RELATIVE ${src}/${bundle} ${src}/${bundle}/*)
    list(SORT entries)
    get_filename_component(dir ${dst}/${bundle} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E tar cf ${dst}/${bundle} --format=zip --mtime=2000-01-01 ${entries}
      WORKING_DIRECTORY ${src}/${bundle}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "packing ${bundle} failed")
    endif()
  endforeach()
endfunction()
