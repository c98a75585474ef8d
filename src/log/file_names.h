#pragma once
#include <string>

namespace pondrel {

// The file a name chosen for Open refers to, and the title shown for it.
struct OpenTarget {
    std::string path;
    std::string title;
};

// ".wyw" or ".WYW" ends a weight-file name; any other ending (".Wyw"
// included) gets ".wyw" appended. The title drops the folder and that
// extension.
OpenTarget OpenNameHandling(const std::string& chosen);

// Title of a file saved under `path`: the name without folder and
// extension ("/diet/DIET.TXT" gives "DIET").
std::string SavedTitle(const std::string& path);

// A name typed without any extension gets ".wyw", as the save dialog's
// default suffix does.
std::string WithDefaultExtension(const std::string& path);

// Everything up to and including the last folder separator removed.
std::string WithoutFolder(const std::string& path);

// Folder and file name joined with the platform's separator, exactly one
// separator between them even at the root folder.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace pondrel
