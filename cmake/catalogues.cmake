# vq8_embed_catalogues(<target>): the Windows program <target> carries the
# build's catalogues (language/CMakeLists.txt), resources of type CATALOGUE
# named by language, which StartLanguage reads.
function(vq8_embed_catalogues target)
  target_sources(${target} PRIVATE ${VQ8_CATALOGUES_RC})
  set_source_files_properties(${VQ8_CATALOGUES_RC} PROPERTIES OBJECT_DEPENDS "${VQ8_CATALOGUE_FILES}")
  add_dependencies(${target} vq8_catalogues)
endfunction()
