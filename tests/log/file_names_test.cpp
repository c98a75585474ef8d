// Names chosen for Open and Save As: the path opened or saved and the title shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/file_names.h"

namespace pondrel {
namespace {

// The extension counts as present in all capitals or all small letters; the mixed "MAY.Wyw" gets
// ".wyw" added and keeps "MAY.Wyw" as its title. The dot in the folder "b.c" is not taken for an
// extension.
TEST(FileNames, OpenAndSaveNames) {
    struct Case {
        std::string chosen, path, title;
    };
    for (const Case& c : std::vector<Case>{{"/a/MAY.WYW", "/a/MAY.WYW", "MAY"},
                                           {"/a/may.wyw", "/a/may.wyw", "may"},
                                           {"/a/MAY.Wyw", "/a/MAY.Wyw.wyw", "MAY.Wyw"},
                                           {"/a/b.c/plan", "/a/b.c/plan.wyw", "plan"},
                                           {"plan.wyw", "plan.wyw", "plan"}}) {
        const OpenTarget t = OpenNameHandling(c.chosen);
        EXPECT_EQ(t.path, c.path) << c.chosen;
        EXPECT_EQ(t.title, c.title) << c.chosen;
    }
    // Another extension is cut from the title too, yet it keeps the default one from being added.
    EXPECT_EQ(SavedTitle("/diet/DIET.TXT"), "DIET");
    EXPECT_EQ(WithDefaultExtension("/diet.d/JOHN"), "/diet.d/JOHN.wyw");
    EXPECT_EQ(WithDefaultExtension("/diet/JOHN.TXT"), "/diet/JOHN.TXT");
}

}  // namespace
}  // namespace pondrel
