# The release being built, from the newest entry of data/changelog (the
# Debian changelog that the package carries), so that the package, the
# AppStream metainfo and the changelog cannot disagree:
#   DYEWELL_PACKAGE_VERSION  e.g. 1.0~beta (a Debian version: "~" sorts first)
#   DYEWELL_RELEASE_DATE     e.g. 2026-12-24
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog dw_changelog_head LIMIT_COUNT 1)
if(NOT dw_changelog_head MATCHES "^dyewell \\(([0-9][A-Za-z0-9.+~]*)\\) ")
  message(FATAL_ERROR "data/changelog: the first line names no version: ${dw_changelog_head}")
endif()
set(DYEWELL_PACKAGE_VERSION ${CMAKE_MATCH_1})

# The entry's trailer line: " -- Name <address>  Thu, 24 Dec 2026 12:00:00 +0000".
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog dw_changelog_trailer
     REGEX "^ -- " LIMIT_COUNT 1)
if(NOT dw_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "data/changelog: the first entry has no date: ${dw_changelog_trailer}")
endif()
set(dw_day ${CMAKE_MATCH_1})
set(dw_year ${CMAKE_MATCH_3})
set(dw_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND dw_months ${CMAKE_MATCH_2} dw_month)
if(dw_month LESS 0)
  message(FATAL_ERROR "data/changelog: no such month: ${CMAKE_MATCH_2}")
endif()
math(EXPR dw_month "${dw_month} + 1")
foreach(part dw_day dw_month)
  string(LENGTH "${${part}}" dw_digits)
  if(dw_digits EQUAL 1)
    set(${part} 0${${part}})
  endif()
endforeach()
set(DYEWELL_RELEASE_DATE ${dw_year}-${dw_month}-${dw_day})
