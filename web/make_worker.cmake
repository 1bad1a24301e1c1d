# Writes the service worker from its template: the site's files to keep,
# each with its digest, and a version made of them all.
#   cmake -DSITE=DIR -DFILES="a;b" -DTEMPLATE=sw.js -P make_worker.cmake
set(digests "")
set(table "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND table "  \"${file}\": \"${digest}\",\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 VERSION)
string(STRIP "${table}" FILE_TABLE)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
