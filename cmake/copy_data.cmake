# Copies the shipped data from SRC to DST. Shipped databases and help pages follow the sources;
# files that the user changes (userbots.rdb) are copied only when missing.
foreach(name robots.rdb popularbots.rdb vroots.dat ai-robots.json ai-robots.ini ai-robots.LICENSE)
    if(EXISTS "${SRC}/${name}")
        file(COPY_FILE "${SRC}/${name}" "${DST}/${name}" ONLY_IF_DIFFERENT)
    endif()
endforeach()
if(EXISTS "${SRC}/userbots.rdb" AND NOT EXISTS "${DST}/userbots.rdb")
    file(COPY_FILE "${SRC}/userbots.rdb" "${DST}/userbots.rdb")
endif()
if(IS_DIRECTORY "${SRC}/help")
    file(COPY "${SRC}/help" DESTINATION "${DST}")
endif()
