#pragma once
// Windows-style INI files ("profile" files): Windows-1252 text, section and key names
// compared without regard to case, values trimmed of blanks on reading. Writes change
// only the line of the key they store and leave every other byte of the file alone.
#include <QString>

namespace platform {

// The value of key in section, trimmed of blanks and tabs; defaultValue when the file,
// the section or the key is absent or when a name is not a valid one. The first
// matching section and the first matching key in it win. The file is looked up
// without regard to the letter case of its name.
QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue);

// Stores value under key in section, creating the file, the section or the key when
// missing. Line breaks are taken out of value so that it stays on one line. Answers
// false, changing nothing, when a name is not valid, the file is read-only, its
// folder is missing or the file cannot be replaced.
bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

// A section or key name that can be written and read back: not empty after trimming
// blanks, no "=", "[", "]" or line break, and not starting with ";" (a comment).
bool isValidProfileName(const QString& name);

} // namespace platform
