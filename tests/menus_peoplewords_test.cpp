// The builder's report as the player reads it: about their photos, by file
// name, without the device's paths or the tool's summaries.
#include <gtest/gtest.h>

#include "menus/Peoplewords.h"

namespace ff {
namespace {

// Checks the functions that turn the pack builder's report and photo file names into something fit
// for the player. PlainProblem rewrites one report line, PlainProblems does so for a whole report
// and merges equal results, and CameraName tells a file name a device made up from one that is a
// person's name. The tests pass plain strings in and compare what comes back, so they need no
// engine, files or order.
TEST(Peoplewords, ReportLinesBecomeLinesAboutThePhotos) {
  struct Case {
    const char* line;
    // Empty for a line the player is not shown: the closing count of problems and the success
    // summary alike.
    const char* said;
  } cases[] = {
      {"error: Your people/: has 3 photos; a pack needs at least 6 faces (3 missing): four for a board and two more "
       "names for six options",
       "3 photos chosen; a pack needs at least 6 people"},
      {"error: Class 4B/: has 1 photo; a pack needs at least 6 faces (5 missing): four for a board",
       "1 photo chosen; a pack needs at least 6 people"},
      {"error: Class 4B/trip/Ada.jpg: the JPEG is corrupt (libjpeg: Premature end of JPEG file)",
       "Ada.jpg: the photo is corrupt"},
      {"warning: Your people/notes.txt: skipped: not a .jpg, .jpeg or .png file",
       "notes.txt: left out: it is not a photo (only JPEG and PNG photos are used)"},
      {"error: names.csv line 4: a quote is never closed", "names.csv line 4: a quote is never closed"},
      {"error: /home/ann/.local/share/fourfaces/shelf/.build-3: cannot write manifest.json; nothing was written",
       "The pack could not be written on this device"},
      {"7 problems; nothing was written", ""},
      {"pack written: /shelf/.build-1 (25 photos, one group), pictures of 30 KB on average", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainProblem(c.line), c.said) << c.line;
}

TEST(Peoplewords, ARepeatedLineIsSaidOnce) {
  // The two errors differ in cause but both become the same sentence, and the closing count
  // becomes empty, so three report lines leave one.
  std::vector<std::string> report = {"error: /a/b: cannot write x; nothing was written",
                                     "error: /a/b: cannot move the pack into place (EXDEV); nothing was written",
                                     "2 problems; nothing was written"};
  EXPECT_EQ(PlainProblems(report), std::vector<std::string>{"The pack could not be written on this device"});
}

TEST(Peoplewords, CameraNamesAreToldFromPeoplesNames) {
  for (const char* camera : {"IMG_0001", "IMG_2041", "img 12", "PXL_20240101_123456789", "DSC01234", "DSCN0042",
                             "DSCF1234", "Screenshot 2024-01-01 at 10.22.31", "Screenshot_20240101-102231",
                             "20240101_123456", "1234", "WhatsApp Image 2024-01-01 at 10.22.31", "Photo 12"})
    EXPECT_TRUE(CameraName(camera)) << camera;
  // These sit close to the camera patterns: "Dscha" opens like DSC, "Photini" like Photo, and
  // "Samuel 2" ends in a number as "Photo 12" does. Neither the opening letters nor a trailing
  // number may decide alone.
  for (const char* person : {"Ada Selby", "Imogen", "Dscha", "Pia", "Nguy\u1ec5n Th\u1ecb Minh Khai", "Sam",
                             "Samuel 2", "Photini", "Wilhelm"})
    EXPECT_FALSE(CameraName(person)) << person;
}

}  // namespace
}  // namespace ff
