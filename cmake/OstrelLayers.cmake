# The layers of the tree, lowest first, each as "layer|folder|targets" or
# "layer|folder|targets|folders". A library may link and include only what
# stands in its own layer or below; a product (layer "product") only layer 0,
# the platform and the shared interface headers, and the folders named in its
# fourth field (a product that carries its own copy of lower layers). Test
# programs follow the rule of their folder and may also use the test support
# in testing/. New libraries add a row here.
set(OSTREL_LAYERS
  "0|platform|platform"
  "0|interfaces/tolvane|tolvane_interfaces"
  "0|interfaces/z4|z4interface"
  "1|libraries/errorhandlinglib|errorhandlinglib"
  "2|utility/generalcode|generalcode"
  "3|libraries/filehandling|filehandling"
  "4|libraries/addressmatching/datatypes|datatypes"
  "4|libraries/lacslink/digest|lacslink_digest"
  "5|libraries/addressmatching/addressmatchingdatafileslib|addressmatchingdatafileslib"
  "6|libraries/addressmatching/parsing|parsing"
  "7|libraries/geodata|geodata"
  "7|libraries/addressmatching/addressmatchinglogiclib|addressmatchinglogiclib"
  "7|libraries/nameparsing|nameparsing"
  "7|libraries/lacslink|lacslink"
  "7|libraries/suitelinklib|suitelinklib"
  "7|libraries/referencetables|referencetables"
  "7|libraries/addressmatching/matchingengines|matchingengines"
  "8|libraries/addressbrowsing|addressbrowsing"
  "8|implementations/tasksupport|tasksupport"
  "8|implementations/usbatchimplementation|usbatchimplementation"
  "8|implementations/ussingleimplementation|ussingleimplementation"
  "8|implementations/usbrowserimplementation|usbrowserimplementation"
  "8|implementations/browsedialog|browsedialog"
  "9|tolvane|Tolvane"
  "product|zemmitt|zemmitt_core,Zemmitt"
  "product|ferrolin|ferrolin_core,ferrolin_api,Ferrolin"
  "product|webservice|webservicecore,Strandel"
  "product|moravex|ncoalinkserverlib|libraries/errorhandlinglib,utility/generalcode"
  "product|interfaces/moravex|moravex_interfaces,moravexinterface,Moravex|moravex,libraries/errorhandlinglib,utility/generalcode"
  "product|quorbit|quorbit_core,Quorbit|interfaces/moravex"
  "product|plenzor|plenzor_core,plenzor_internals,plenzor_modules,plenzor_webservices,Plenzor"
  "product|tarnwick|tarnwick_core,tarnwick_internals,tarnwick_test_support,tarnwick,tarnwick_layout_test"
)

# Writes, for the layer test, each listed target's layer and the targets it
# links. Called once every folder has been added.
function(ostrel_write_layer_links file)
  set(out "")
  foreach(row IN LISTS OSTREL_LAYERS)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 layer)
    list(GET fields 2 targets)
    string(REPLACE "," ";" targets "${targets}")
    foreach(target IN LISTS targets)
      if(NOT TARGET ${target})
        continue()
      endif()
      get_target_property(kind ${target} TYPE)
      set(deps "")
      if(NOT kind STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
          list(APPEND deps ${direct})
        endif()
      endif()
      get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
      if(public)
        list(APPEND deps ${public})
      endif()
      list(JOIN deps "," deps)
      string(APPEND out "${target}|${layer}|${deps}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${out}")
endfunction()
