# Rewrites the LV2 metadata that JUCE's LV2 helper writes into the bundle, run after that
# helper as a build step:  cmake -DBUNDLE=<Corvane.lv2> -DPRESET_LABEL=<name> -P RewriteMetadata.cmake
#
# JUCE 7.0.5 writes statements that LV2's validator rejects and hosts misread: the
# maintainer and release on a subject that is not a doap:Project, ui:noUserResize as
# extension data, opts:interface as a feature, port properties on patch parameters (so
# hosts show "On" as a 0-1 number), an undefined program property, an unlabelled preset
# and an empty e-mail address that resolves to the bundle's own file. Each fix must apply
# exactly once: when a new JUCE writes something else, the build stops here instead of
# shipping metadata nobody checked.
cmake_minimum_required(VERSION 3.22)

if(NOT IS_DIRECTORY "${BUNDLE}" OR PRESET_LABEL STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DBUNDLE=<bundle.lv2> -DPRESET_LABEL=<name> -P ${CMAKE_SCRIPT_MODE_FILE}")
endif()

# Replaces the one match of a regular expression in `text`; anything but one match is fatal.
function(_rewrite_once text_var file pattern replacement why)
    # Matches hold semicolons, so they are counted by searching on past the first one.
    string(REGEX MATCH "${pattern}" _first "${${text_var}}")
    set(_second "")
    if(NOT _first STREQUAL "")
        string(FIND "${${text_var}}" "${_first}" _at)
        string(LENGTH "${_first}" _length)
        math(EXPR _rest "${_at} + ${_length}")
        string(SUBSTRING "${${text_var}}" ${_rest} -1 _after)
        string(REGEX MATCH "${pattern}" _second "${_after}")
    endif()
    if(_first STREQUAL "" OR NOT _second STREQUAL "")
        message(FATAL_ERROR "${file}: expected exactly one statement to fix (${why}): "
                            "JUCE's LV2 output changed, check this rewrite against it")
    endif()
    string(REGEX REPLACE "${pattern}" "${replacement}" _text "${${text_var}}")
    set(${text_var} "${_text}" PARENT_SCOPE)
endfunction()

function(_refuse text file needle why)
    string(FIND "${text}" "${needle}" _at)
    if(NOT _at EQUAL -1)
        message(FATAL_ERROR "${file}: '${needle}' is still present: ${why}")
    endif()
endfunction()

# manifest.ttl: a name for the program preset, and a definition of the property its state uses.
set(_file "${BUNDLE}/manifest.ttl")
file(READ "${_file}" _ttl)
_rewrite_once(_ttl manifest.ttl "(a pset:Preset ;\n[^\n]*\n\trdfs:label )\"\"" "\\1\"${PRESET_LABEL}\"" "unlabelled preset")
string(REGEX MATCH "state:state \\[ <([^>]+)> \"[0-9]+\"\\^\\^xsd:int" _state "${_ttl}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "manifest.ttl: no program preset state found: JUCE's LV2 output changed")
endif()
string(APPEND _ttl
    "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "\n"
    "<${CMAKE_MATCH_1}>\n"
    "\ta rdf:Property ;\n"
    "\trdfs:label \"program\" ;\n"
    "\trdfs:comment \"Index of the plug-in's built-in program that a preset selects.\" ;\n"
    "\trdfs:range xsd:int .\n")
file(WRITE "${_file}" "${_ttl}")

# dsp.ttl: the plug-in is a project with a maintainer, and a distortion effect; no e-mail
# address; boolean parameters declared as such.
set(_file "${BUNDLE}/dsp.ttl")
file(READ "${_file}" _ttl)
_rewrite_once(_ttl dsp.ttl "\n\ta lv2:Plugin ;\n\tdoap:name " "\n\ta lv2:Plugin , lv2:DistortionPlugin , doap:Project ;\n\tdoap:name "
              "the plug-in's classes")
_rewrite_once(_ttl dsp.ttl "\n\t\tfoaf:mbox <> ;\n" "\n" "empty e-mail address")
# A patch parameter says it is a switch by its range; hosts ignore port properties on it.
string(REGEX REPLACE
    "rdfs:range atom:Float ;(\n\tlv2:default [^\n]*\n\tlv2:minimum [^\n]*\n\tlv2:maximum [^\n]*) ;\n\tlv2:portProperty lv2:enumeration , lv2:toggled ;\n"
    "rdfs:range atom:Bool ;\\1 ;\n" _ttl "${_ttl}")
_refuse("${_ttl}" dsp.ttl "lv2:enumeration" "a new discrete parameter needs a declaration hosts honour")
file(WRITE "${_file}" "${_ttl}")

# ui.ttl: ui:noUserResize is a feature, not extension data; opts:interface is extension
# data, not a feature.
set(_file "${BUNDLE}/ui.ttl")
file(READ "${_file}" _ttl)
_rewrite_once(_ttl ui.ttl "\n\t\tui:noUserResize ,\n\t\tui:resize ;\n" "\n\t\tui:resize ;\n" "ui:noUserResize as extension data")
_rewrite_once(_ttl ui.ttl "(\tlv2:optionalFeature\n\t\t[^\n]* ,\n)\t\topts:interface ,\n" "\\1" "opts:interface as a feature")
file(WRITE "${_file}" "${_ttl}")
