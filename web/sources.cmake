# Writes OUTPUT, a list of { "name", "text" } entries for session.cpp, one for each file in
# HEADERS: the module carries the text of the very headers it is compiled from, so that every
# line number an event gives is true of the lines the page shows.
set(entries "")
foreach(header IN LISTS HEADERS)
    file(READ ${header} text)
    get_filename_component(name ${header} NAME)
    string(APPEND entries "{ \"${name}\", R\"dll_source(${text})dll_source\" },\n")
endforeach()
file(WRITE ${OUTPUT}.new "${entries}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
