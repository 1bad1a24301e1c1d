# Writes the service worker from its template: the list of the site's files
# to keep, and a version made of their digest.
#   cmake -DSITE=DIR -DFILES="a;b" -DTEMPLATE=sw.js -P make_worker.cmake
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 VERSION)
list(TRANSFORM FILES PREPEND "\"")
list(TRANSFORM FILES APPEND "\"")
list(JOIN FILES ", " FILE_LIST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
