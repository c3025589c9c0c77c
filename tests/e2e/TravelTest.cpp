// Key F frames the selected object: the camera glides to look at it from
// above, the same place from wherever it starts on the same heading; typed
// into a text field, F is a letter and the camera stays.

#include <gtest/gtest.h>

#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace
{
// The world left of the inspector, which stands at x 716 and up.
constexpr const char* kLeftOfInspector = "380x440+330+300";
constexpr long kLeftPixels = 380L * 440L;
} // namespace

TEST(Travel, FFramesTheSelectedObjectButTypesInAField)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "travel-first-frame");
    chooseMode(s, kObjectsButton, "Edit objects");
    clickStill(s, kWell);
    ASSERT_TRUE(waitForStillView(s));
    const std::string start = s.screenshot("travel-well-selected");

    // in the inspector's size field F is typed, not a command
    clickStill(s, kWell, 3);
    type(s, kSizeField, "f");
    ASSERT_TRUE(waitForStillView(s));
    const std::string typed = s.screenshot("travel-f-typed");
    EXPECT_LT(differingPixels(start, typed, kLeftOfInspector), kLeftPixels / 100)
        << "F in a text field moved the camera: " << typed;
    key(s, "Escape");  // the field lets go of the keyboard
    key(s, "Escape");  // the inspector closes

    key(s, "f");
    ASSERT_TRUE(waitForStillView(s)) << "the camera did not come to rest after F";
    const std::string framed = s.screenshot("travel-framed");
    EXPECT_GT(differingPixels(start, framed, kWorldCrop), kWorldPixels / 5) << "F did not move the camera: " << framed;

    // F again changes nothing: the framing is a place, not a step
    key(s, "f");
    ASSERT_TRUE(waitForStillView(s));
    const std::string again = s.screenshot("travel-framed-again");
    EXPECT_LT(differingPixels(framed, again, kWorldCrop), kWorldPixels / 100) << again;

    // flown aside on the same heading, F comes back to the same view
    xdo(s, "keydown a");
    pause(0.5);
    xdo(s, "keyup a");
    ASSERT_TRUE(waitForStillView(s));
    const std::string aside = s.screenshot("travel-aside");
    EXPECT_GT(differingPixels(framed, aside, kWorldCrop), kWorldPixels / 20) << "A did not fly the camera: " << aside;
    key(s, "f");
    ASSERT_TRUE(waitForStillView(s));
    const std::string back = s.screenshot("travel-framed-back");
    EXPECT_LT(differingPixels(framed, back, kWorldCrop), kWorldPixels / 100) << back;

    // the object is in the middle of the view: a right click there opens
    // its inspector
    clickStill(s, {512, 384});
    clickStill(s, {512, 384}, 3);
    const std::string inspector = s.screenshot("travel-centre-inspector");
    EXPECT_GT(differingPixels(back, inspector, kInspectorCrop), 300L * 360 / 4)
        << "no object at the centre of the framed view: " << inspector;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
