# Doxygen input filter: the file's first comment line describes the file, a // comment line
# above a declaration documents it, and a // comment after a member on its line documents it.
sed -e '1s|^// |/// @file\n/// |' \
    -e 's|^\([[:space:]]*\)// |\1/// |' \
    -e 's|^\([[:space:]]*\)//$|\1///|' \
    -e 's|\([;,{]\)[[:space:]]*// |\1 ///< |' "$1"
