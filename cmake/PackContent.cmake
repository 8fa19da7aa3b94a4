# Builds what the local content server publishes under /android/v50/: the bundles and files of
# res/Remote, the packaged configuration files, one version file per island and per card set
# (file -> MD5), the island map's pictures, and the manifest Version/project.version whose "md5"
# is the digest of its file list, so any change of content gives the manifest a new identity.
# Every manifest entry announces the file's size in bytes besides its digest: the client refuses
# a body that grows past it instead of filling the disk.
# Run as: cmake -DSRC=<res/Remote> -DCONFIG=<res/Config/configs.bdl> -DDST=<dir> -P PackContent.cmake
include(${CMAKE_CURRENT_LIST_DIR}/BundleTree.cmake)
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST})
pack_tree(${SRC} ${DST})
# The configuration the client ships with is published too, so a download can bring it up to
# date; the card tables among it let a player read the album before the cards are downloaded.
file(COPY ${CONFIG}/game_config.json ${CONFIG}/island_extra_en.json ${CONFIG}/cards_en.json
          ${CONFIG}/cardpacks_en.json DESTINATION ${DST}/Config)

# The manifest entry of one file (path relative to DST): {"md5":"<digest>","size":<bytes>}, with
# the optional members `extra` (already JSON, e.g. "\"island\":1") after them.
function(manifest_entry rel out)
  set(extra "${ARGV2}")
  file(MD5 ${DST}/${rel} digest)
  file(SIZE ${DST}/${rel} bytes)
  set(entry "{\"md5\":\"${digest}\",\"size\":${bytes}")
  if(extra)
    string(APPEND entry ",${extra}")
  endif()
  set(${out} "${entry}}" PARENT_SCOPE)
endfunction()

# {"<path>":"<md5>",...} of the files of a folder (paths relative to DST), version files left out:
# the listing an island's or a card set's version file holds.
function(digest_object folder out)
  file(GLOB_RECURSE files RELATIVE ${DST} ${DST}/${folder}/*)
  list(SORT files)
  set(json "")
  foreach(rel ${files})
    if(rel MATCHES "\\.version$")
      continue()
    endif()
    file(MD5 ${DST}/${rel} digest)
    if(json)
      string(APPEND json ",")
    endif()
    string(APPEND json "\"${rel}\":\"${digest}\"")
  endforeach()
  set(${out} "{${json}}" PARENT_SCOPE)
endfunction()

# {"<path>":<manifest entry>,...} of the files of a folder: one group of the manifest.
function(manifest_group folder out)
  file(GLOB_RECURSE files RELATIVE ${DST} ${DST}/${folder}/*)
  list(SORT files)
  set(json "")
  foreach(rel ${files})
    manifest_entry(${rel} entry)
    if(json)
      string(APPEND json ",")
    endif()
    string(APPEND json "\"${rel}\":${entry}")
  endforeach()
  set(${out} "{${json}}" PARENT_SCOPE)
endfunction()

function(join_entry var entry)
  if(${var})
    set(${var} "${${var}},${entry}" PARENT_SCOPE)
  else()
    set(${var} "${entry}" PARENT_SCOPE)
  endif()
endfunction()

set(island_group "")
file(GLOB islands RELATIVE ${DST}/Island ${DST}/Island/*)
list(SORT islands)
foreach(name ${islands})
  digest_object(Island/${name} listing)
  file(WRITE ${DST}/Island/${name}/${name}.version "${listing}\n")
  manifest_entry(Island/${name}/${name}.version entry)
  join_entry(island_group "\"Island/${name}/${name}.version\":${entry}")
endforeach()

set(card_group "")
file(GLOB card_entries RELATIVE ${DST}/Card ${DST}/Card/*)
list(SORT card_entries)
foreach(entry ${card_entries})
  if(IS_DIRECTORY ${DST}/Card/${entry})
    digest_object(Card/${entry} listing)
    file(WRITE ${DST}/Card/${entry}/${entry}.version "${listing}\n")
    manifest_entry(Card/${entry}/${entry}.version set_entry "\"island\":1")
    join_entry(card_group "\"Card/${entry}/${entry}.version\":${set_entry}")
  else()
    manifest_entry(Card/${entry} file_entry)
    join_entry(card_group "\"Card/${entry}\":${file_entry}")
  endif()
endforeach()

manifest_group(Config config_group)
manifest_group(Box box_group)
manifest_group(Activity activity_group)
manifest_group(IslandMapIcon map_icon_group)
manifest_group(SpecialOffer special_offer_group)
set(file_list "{\"Config\":${config_group},\"Card\":{${card_group}},\"Island\":{${island_group}},\"Box\":${box_group},\"Activity\":${activity_group},\"IslandMapIcon\":${map_icon_group},\"SpecialOffer\":${special_offer_group}}")
string(MD5 identity "${file_list}")
file(WRITE ${DST}/Version/project.version
     "{\"app_version\":50,\"md5\":\"${identity}\",\"fileList\":${file_list}}\n")
