# A generated Wayland client header is also read by C++, where a protocol's
# argument name can be a keyword (the layer shell's "namespace"): such
# names are renamed in the header. Run with -DHEADER=path.
file(READ "${HEADER}" text)
string(REGEX REPLACE "([ *])namespace([,)])" "\\1name_space\\2" text "${text}")
file(WRITE "${HEADER}" "${text}")
