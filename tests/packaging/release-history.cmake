# The release history's reader (packaging/release-history.cmake): the change log's weekdays, the
# change log and the metainfo written from a list of two releases, and the lists it refuses.
# usage: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P release-history.cmake
include("${SOURCE_DIR}/packaging/release-history.cmake")
set(failures 0)
function(expect what got wanted)
    if(NOT got STREQUAL wanted)
        message(SEND_ERROR "${what}:\n--- got:\n${got}\n--- wanted:\n${wanted}")
    endif()
endfunction()

# Dates across leap days and centuries, with the weekdays the calendar gives them.
foreach(row IN ITEMS 1970-01-01=Thu 2000-02-29=Tue 2000-03-01=Wed 2024-12-31=Tue 2026-12-20=Sun
                     2027-03-01=Mon 2100-02-28=Sun 2100-03-01=Mon)
    string(REPLACE "=" ";" row "${row}")
    list(GET row 0 date)
    list(GET row 1 weekday)
    kokoro_weekday("${date}" got)
    expect("the weekday of ${date}" "${got}" "${weekday}")
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(releases "${WORK_DIR}/releases.txt")
file(WRITE "${releases}" "# newest first
1.10 2027-03-01
  Longer names.

1.00 2026-12-20
  First release: the input window & <the> card,
  with printing.
")
set(PROJECT_VERSION 1.10)
kokoro_read_releases("${releases}" kokoromitoosu "Dev <dev@example.org>")
expect("the newest release's date" "${KOKORO_RELEASE_DATE}" 2027-03-01)
expect("the change log" "${KOKORO_CHANGELOG}" "kokoromitoosu (1.10) unstable; urgency=medium

  * Longer names.

 -- Dev <dev@example.org>  Mon, 01 Mar 2027 00:00:00 +0000

kokoromitoosu (1.00) unstable; urgency=medium

  * First release: the input window & <the> card,
    with printing.

 -- Dev <dev@example.org>  Sun, 20 Dec 2026 00:00:00 +0000
")
expect("the metainfo's releases" "${KOKORO_METAINFO_RELEASES}" "<release version=\"1.10\" date=\"2027-03-01\">
      <description>
        <p>Longer names.</p>
      </description>
    </release>
    <release version=\"1.00\" date=\"2026-12-20\">
      <description>
        <p>First release: the input window &amp; &lt;the&gt; card, with printing.</p>
      </description>
    </release>")

# Lists the build refuses, each with the message that says why.
set(reader "${WORK_DIR}/read-releases.cmake")
file(WRITE "${reader}" "include(\"${SOURCE_DIR}/packaging/release-history.cmake\")
set(PROJECT_VERSION 1.10)
kokoro_read_releases(\"${releases}\" kokoromitoosu \"Dev <dev@example.org>\")
")
foreach(row IN ITEMS
        "1.00 2026-12-20\n  First.\n|newest release is 1.00, the project's version 1.10"
        "1.10 2027-3-1\n  Longer names.\n|is no date of the form YYYY-MM-DD"
        "1.10 2027-03-01\n|the release 1.10 says nothing of itself"
        "1.10 2027-03-01\nLonger names.\n|cannot read the line \"Longer names.\""
        "# none\n|names no release")
    string(FIND "${row}" "|" bar)
    string(SUBSTRING "${row}" 0 ${bar} content)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${row}" ${after} -1 message)
    file(WRITE "${releases}" "${content}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -P "${reader}"
        RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
    string(REGEX REPLACE "[ \n]+" " " said "${said}")
    string(FIND "${said}" "${message}" found)
    if(status EQUAL 0 OR found EQUAL -1)
        message(SEND_ERROR "the list \"${content}\" was not refused with \"${message}\": ${said}")
    endif()
endforeach()
