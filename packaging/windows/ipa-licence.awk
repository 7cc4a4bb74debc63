# Writes the IPA Font License Agreement from Debian's copyright file of the IPA fonts to output.
# It is that file's stand-alone License paragraph, unindented, as a text file for Windows: a
# UTF-8 mark first, so that Notepad reads the Japanese half, and CR LF line ends.
#   awk -v output=LICENCE.txt -f ipa-licence.awk /usr/share/doc/fonts-ipafont-mincho/copyright
BEGIN { RS = ""; FS = "\n" }
/^License: IPA-1\n/ {
    printf "\357\273\277" > output
    for (i = 2; i <= NF; i++) {
        line = substr($i, 2)
        if (line == ".") line = ""
        printf "%s\r\n", line > output
    }
    found = 1
}
END { if (!found) { print "no IPA-1 licence paragraph" > "/dev/stderr"; exit 1 } }
