# Writes a C++ source that defines a function answering a text file's contents:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<qualified name> -DHEADER=<header> -P embed_text.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" text)
set(delimiter "brimoltsim")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "embed_text.cmake: ${INPUT} holds the raw string's closing sequence")
endif()
string(REGEX REPLACE "::[^:]*$" "" namespace "${FUNCTION}")
string(REGEX REPLACE "^.*::" "" name "${FUNCTION}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; edit that file instead.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${namespace} {\n\n"
  "std::string_view ${name}() {\n"
  "    static constexpr std::string_view text = R\"${delimiter}(${text})${delimiter}\";\n"
  "    return text;\n"
  "}\n\n"
  "} // namespace ${namespace}\n")
