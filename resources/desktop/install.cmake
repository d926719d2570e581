# Runs at install time, when the prefix is known: the link in bin/ and the
# desktop entry, both naming the installed program by its absolute path.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(destination "$ENV{DESTDIR}${prefix}")

file(MAKE_DIRECTORY "${destination}/bin")
file(RELATIVE_PATH target "${prefix}/bin" "${prefix}/${VYN_INSTALL_DIR}/vyn-launcher")
message(STATUS "Installing: ${destination}/bin/vyn-launcher -> ${target}")
file(REMOVE "${destination}/bin/vyn-launcher")
file(CREATE_LINK "${target}" "${destination}/bin/vyn-launcher" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}/bin/vyn-launcher")

# The entry's quoting: inside double quotes \ " ` $ take a backslash, then
# every backslash of the value is doubled as a desktop-entry string; % is %%.
set(program "${prefix}/bin/vyn-launcher")
string(REPLACE "\\" "\\\\" quoted "${program}")
foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(VYN_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" VYN_DESKTOP_TRYEXEC "${program}")
set(entry "${destination}/share/applications/vyn-launcher.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${VYN_DESKTOP_SOURCE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
