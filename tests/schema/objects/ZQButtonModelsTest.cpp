// Buttons, the special buttons, lock buttons and event observers: their attributes, the
// port named after the model, the interval rule, the emulated press, renamed attributes,
// the texts read as ids, and web addresses.
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelObjectButtonCharacterUnlock.h"
#include "schema/ZQModelObjectButtonFacebook.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelObjectButtonSoundControl.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "schema/ZQModelObjectCharacterSelector.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/objects/ZQObjectModelTest.h"

namespace {

// These ten attributes stand between Name and the button's own in each expected list, so a changed
// default or an added line here alters the expectation of all the classes in kButtonClasses. The
// list must be defined above that table: both are built during static initialization, in order of
// definition, and buttonLines copies from this one while the table is being built.
const std::vector<std::string> kImageLines = {"Position: Point (0, 0)",
                                              "Rotation: Float 0",
                                              "Scale: Point (1, 1)",
                                              "Opacity: Float 1",
                                              "Z Depth: Int 0",
                                              "Hidden: Bool false",
                                              "Image: Sprite none",
                                              "Autohide: Float 0",
                                              "Stick To Edge: Bool true",
                                              "Additive Blending: Bool false"};

// A button's lines: the image object's, then the button's with the port, then the class's
// own; `renamed` gives inherited attributes their new names.
std::vector<std::string> buttonLines(const std::string& name, const std::vector<std::string>& own = {},
                                     const std::vector<std::pair<std::string, std::string>>& renamed = {}) {
    // The name is used twice, as the default of Name here and as the label of the port line below,
    // because a fresh model's port bears the model's default name.
    std::vector<std::string> lines = {"Name: String '" + name + "'"};
    lines.insert(lines.end(), kImageLines.begin(), kImageLines.end());
    for (const char* line :
         {"Image Selected: Sprite none", "Action: StringList ''", "Interval: Float 0, 0..", "Hide For Interval: Bool false",
          "Back To: StringList ''", "Back To World: StringList ''", "Click Sound: Sound none",
          "Release Sound: Sound none", "Block Touch: Bool true", "Keyboard Key: Key 0",
          "Touch Emulation: Float 0, -1..1"})
        lines.push_back(line);
    // For "URL Button" this gives "URL Button: Port, out, single link".
    lines.push_back(name + ": Port, out, single link");
    // The colon in the match keeps a short name from catching a longer one: {"Image", "Sound is
    // ON"} turns "Image: Sprite none" into "Sound is ON: Sprite none" and leaves "Image Selected:
    // Sprite none" for its own pair. Pairs are applied in turn to the same line, so a new name
    // equal to a later pair's old name would be changed again.
    for (std::string& line : lines)
        for (const auto& [from, to] : renamed)
            if (line.rfind(from + ":", 0) == 0) line = to + line.substr(from.size());
    // The class's own lines are added after the renaming, so an own attribute keeps its text even
    // if it shares an inherited attribute's old name.
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// Swaps a whole line, for a class that changes an inherited default rather than a name. The match
// is exact, default included, and a text that matches nothing gives the list back unchanged
// without a word. The list is taken by value, so the caller's lines stay as they were.
std::vector<std::string> withLine(std::vector<std::string> lines, const std::string& from, const std::string& to) {
    for (std::string& line : lines)
        if (line == from) line = to;
    return lines;
}

// Pairs each class name known to the registry with the attributes a fresh object must have. The
// first argument of buttonLines is the class's default name. Two tests walk this table, so a class
// added here is covered by both.
const std::vector<ExpectedClass> kButtonClasses = {
    {"ZQModelObjectButton", buttonLines("Navigation Button")},
    {"ZQModelObjectButtonCharacterUnlock",
     buttonLines("Single Unlock", {"Character: StringList ''", "Show When Selected: Bool false"})},
    {"ZQModelObjectButtonControl", buttonLines("Control Button")},
    {"ZQModelObjectButtonUrl", buttonLines("URL Button", {"URL: String ''"})},
    {"ZQModelObjectButtonFacebook", buttonLines("Facebook Button", {"Facebook URL: String ''", "Facebook ID: String ''"})},
    {"ZQModelObjectButtonPowerup",
     buttonLines("Action Button",
                 {"Force Action on Press: Bool false", "Layering: StringList ''", "Visibility Threshold: Float 0",
                  "Label Offset: Point (0, 0)", "Label Scale: Float 0.5", "Label Vertical Spacing: Float 100",
                  "Unlimited Use: Bool false", "Max Refill: Float 3", "Refill Timeout: Float 0",
                  "Refill At Start: Bool false"},
                 {{"Action", "Powerup Selection"}})},
    {"ZQModelObjectButtonPurchase",
     buttonLines("Purchase Button",
                 {"Type: StringList ''", "Visibility Threshold: Float 0", "Buy And Use: Bool false", "Quantity: Float 1",
                  "Purchase Complete: Sound none", "Purchase Method: StringList ''", "Price: Float 0",
                  "One Time Purchase: StringList ''", "Store Identifier: String ''"},
                 {{"Action", "Powerup Selection"}})},
    {"ZQModelObjectButtonRevokeConsent", buttonLines("Revoke Consent Button")},
    {"ZQModelObjectButtonSoundControl",
     buttonLines("Audio Button", {}, {{"Image", "Sound is ON"}, {"Image Selected", "Sound is OFF"}})},
    {"ZQModelObjectButtonSwitch", withLine(buttonLines("Switch Button"), "Action: StringList ''",
                                           "Action: StringList 'kInputControllerActionButton'")},
    {"ZQModelObjectLockButton",
     buttonLines("Lock Button",
                 {"Locked Image: Sprite none", "Locked Image Selected: Sprite none", "Unlock: StringList ''",
                  "Price: Float 0", "Store Identifier: String ''", "Destination: StringList ''",
                  "World: StringList ''", "Scene: StringList ''", "Auto Follow: Bool false", "Auto Lock: Bool false"})},
};

class ZQButtonModelsTest : public ZQObjectModelTest {};

TEST_F(ZQButtonModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kButtonClasses); }

TEST_F(ZQButtonModelsTest, EveryValueAndReferenceSurvivesPackingAndCopying) {
    expectObjectValuesSurvive(kButtonClasses);
}

// The data keeps a port's link under the model's name: reading the attributes names the
// port after the model, for every class with a port.
TEST_F(ZQButtonModelsTest, ReadingAModelNamesItsPortAfterIt) {
    // The event observer is in the list because the rule belongs to every class with a port, not
    // to buttons alone.
    for (const char* className :
         {"ZQModelObjectButton", "ZQModelObjectButtonPowerup", "ZQModelObjectLockButton", "ZQModelObjectEventObserver"}) {
        SCOPED_TRACE(className);
        auto model = controller()->createModel(className);
        // Before any reading, the port is found under the default name. The pointer is kept
        // because the name is about to change while the port object stays the same.
        ZQAttribute* port = model->exactAttribute<ZQAttribute>(model->name());
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->connectionType(), 2);
        EXPECT_FALSE(port->multipleLinksAllowed);

        // The consumer is attached after creation, so it records only what the read below sends
        // out: a single "attribute" entry for the port.
        ZQRecordingConsumer consumer;
        model->addConsumer(&consumer);
        readText(*model, "Name", "Play");
        EXPECT_EQ(port->name(), "Play");
        EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"}) << "the rename is reported";
        // The consumer ends with this loop pass, so it is detached before it goes, and the setName
        // below is not recorded.
        model->removeConsumer(&consumer);

        // Only reading moves the port's name. After setName the model is called "Level 2" and its
        // port "Play", so a copy that looked for its port under the model's name would find
        // nothing.
        model->setName("Level 2");
        EXPECT_EQ(port->name(), "Play") << "a later rename leaves the port";
        auto copy = model->clone(false, false);
        ZQAttribute* copiedPort = copy->exactAttribute<ZQAttribute>("Play");
        ASSERT_NE(copiedPort, nullptr) << "the copy finds its port by place, not by the model's name";
        EXPECT_EQ(copiedPort->connectionType(), 2);
    }
}

// A model named like another of its attributes keeps its port name, where the port's
// rename would stop the load.
TEST_F(ZQButtonModelsTest, ANameThatClashesWithAnAttributeLeavesThePortAndLogs) {
    // Each clash is an attribute the class already has: "Action" comes from the button, "Position"
    // from the image object, "Time" from the observer.
    const struct {
        const char* className;
        const char* clash;
    } rows[] = {
        {"ZQModelObjectButton", "Action"},
        {"ZQModelObjectLockButton", "Position"},
        {"ZQModelObjectEventObserver", "Time"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        // Clearing the log for each row makes the count of one below belong to this row's read
        // alone.
        logLines.clear();
        auto model = controller()->createModel(row.className);
        // The default name has to be saved first, since the read replaces the model's name. For
        // the first row the model ends up as "Action" while the port is still "Navigation Button".
        const std::string portName = model->name();
        EXPECT_NO_THROW(readText(*model, "Name", row.clash));
        EXPECT_EQ(model->name(), row.clash);
        EXPECT_NE(model->exactAttribute<ZQAttribute>(portName), nullptr);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(row.clash), std::string::npos);
    }
}

TEST_F(ZQButtonModelsTest, TheIntervalShowsAButtonAtSomeOfItsBuilds) {
    // The whole part of the interval counts: 3 shows the button at three builds and then hides it,
    // or the reverse with hide set, and 2.9 works as 2. A whole part of 0 switches the rule off,
    // so the button stays shown even with hide set. The value 3e12 is beyond the range of a 32-bit
    // int, where a plain conversion from float is undefined, and must still leave the button
    // shown.
    const struct {
        float interval;
        bool hide;
        std::vector<bool> shown;  // at each build after loading
    } rows[] = {
        {3, false, {true, true, true, false, false}},
        {3, true, {false, false, false, true, true}},
        {2.9f, false, {true, true, false, false}},
        {0.5f, false, {true, true, true}},
        {0, true, {true, true, true}},
        {3e12f, false, {true, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.interval) + (row.hide ? " hidden" : ""));
        auto button = ZQModelObjectButton::create();
        button->exactAttribute<ZQAttributeFloat>("Interval")->setValue(row.interval);
        button->exactAttribute<ZQAttributeBool>("Hide For Interval")->setValue(row.hide);
        // The reset comes after both values are set, so the countdown starts from this row's
        // interval.
        button->resetIntervalCountdown();
        std::vector<bool> shown;
        for (size_t build = 0; build < row.shown.size(); ++build) {
            // A build counts down first and asks afterwards. With interval 3 the third build
            // therefore still shows the button and the fourth is the first to hide it.
            button->countDownInterval();
            shown.push_back(button->isShownForInterval());
        }
        EXPECT_EQ(shown, row.shown);
    }
}

TEST_F(ZQButtonModelsTest, APressHidesTheButtonUntilItsNextBuild) {
    auto button = ZQModelObjectButton::create();
    auto* interval = button->exactAttribute<ZQAttributeFloat>("Interval");
    // The attribute's range starts at 0, so a negative interval is raised to 0, which means no
    // interval rule.
    interval->setValue(-5);
    EXPECT_EQ(button->interval(), 0.0f);
    interval->setValue(4);
    button->resetIntervalCountdown();
    // The press hides the button at once, although all four builds of the interval are still to
    // come.
    button->markIntervalPressed();
    EXPECT_FALSE(button->isShownForInterval());
    // The next build clears the press, and the button shows again because the interval has not run
    // out.
    button->countDownInterval();
    EXPECT_TRUE(button->isShownForInterval());
    button->markIntervalPressed();
    // A reset clears the press as well, without waiting for a build.
    button->resetIntervalCountdown();
    EXPECT_TRUE(button->isShownForInterval());

    button->exactAttribute<ZQAttributeBool>("Hide For Interval")->setValue(true);
    // This is the first of four hidden builds, so the original is in the middle of its countdown
    // when it is copied.
    button->countDownInterval();
    auto copy = ZQModelObjectButton::castFrom(button->clone(false, false));
    EXPECT_FALSE(copy->isShownForInterval()) << "the copy keeps hiding, with a countdown of 0";
    // One build is enough to show the copy. Had it taken over the original's countdown, this would
    // be the second of four hidden builds and it would stay hidden.
    copy->countDownInterval();
    EXPECT_TRUE(copy->isShownForInterval());
}

TEST_F(ZQButtonModelsTest, TouchEmulationPressesAtHalfWayWithTheCurveOfItsAnimationId) {
    auto button = ZQModelObjectButton::create();
    auto* emulation = button->exactAttribute<ZQAttributeFloat>("Touch Emulation");
    // Values are held to the range -1 to 1, so 3 is stored as 1.
    emulation->setValue(3);
    EXPECT_EQ(emulation->value(), 1.0f);
    // Half way itself counts as pressed. With no curve set the stored value applies at any time,
    // so 0 and 7 give the same answer.
    emulation->setValue(0.5f);
    for (float time : {0.0f, 7.0f}) EXPECT_TRUE(button->isTouchEmulatedAt(time, 0));

    // The stored value now lies just under the threshold, so a press below can only come from the
    // curve.
    emulation->setValue(0.49f);
    auto curve = std::make_unique<ZQAnimationCurve>();
    // The curve climbs from 0 to 2 within 0.01, so time 0 is under the threshold and time 2, well
    // past the last point, is over it.
    curve->addPoint(0.0f, 0.0f, false);
    curve->addPoint(0.01f, 2.0f, false);
    // The release gives up the test's ownership, so the curve is no longer freed here once it is
    // handed to the attribute.
    emulation->setAnimationCurves({curve.release()}, 5);
    EXPECT_TRUE(button->isTouchEmulatedAt(2.0f, 5));
    EXPECT_FALSE(button->isTouchEmulatedAt(0.0f, 5));
    // With id 6 the curve set for id 5 has no say, and 0.49 is not enough for a press.
    EXPECT_FALSE(button->isTouchEmulatedAt(2.0f, 6)) << "no curve for that animation id";
}

TEST_F(ZQButtonModelsTest, RenamedAttributesAreFoundUnderTheirNewNamesInCopies) {
    auto powerup = ZQModelObjectButtonPowerup::create();
    auto purchase = ZQModelObjectButtonPurchase::create();
    auto facebook = ZQModelObjectButtonFacebook::create();
    auto sound = ZQModelObjectButtonSoundControl::create();
    // The two classes get different numbers under the same attribute name, so a mix-up between
    // their copies would show.
    powerup->exactAttribute<ZQAttributeStringList>("Powerup Selection")->setValue("17");
    purchase->exactAttribute<ZQAttributeStringList>("Powerup Selection")->setValue("23");
    facebook->stringAttribute("Facebook URL")->setValue("https://example.org/page");
    auto picture = ZQModelSpriteContainer::create();
    sound->exactAttribute<ZQAttributeSprite>("Sound is ON")->setValue(picture);

    auto powerupCopy = ZQModelObjectButtonPowerup::castFrom(powerup->clone(false, false));
    auto purchaseCopy = ZQModelObjectButtonPurchase::castFrom(purchase->clone(false, false));
    auto facebookCopy = ZQModelObjectButtonFacebook::castFrom(facebook->clone(false, false));
    auto soundCopy = ZQModelObjectButtonSoundControl::castFrom(sound->clone(false, false));
    // The action is read through its accessor while the attribute is called "Powerup Selection",
    // which shows that the copy's accessor reaches it under the new name.
    EXPECT_EQ(powerupCopy->action(), "17");
    EXPECT_EQ(powerupCopy->powerupSelectionIndex(), 17);
    EXPECT_EQ(purchaseCopy->action(), "23");
    EXPECT_EQ(facebookCopy->url(), "https://example.org/page");
    // The copy refers to the same picture object as the original, not to a duplicate of it.
    EXPECT_EQ(soundCopy->mainVisual(), picture);
    soundCopy->setName("Mute");
    EXPECT_EQ(picture->name(), "Mute") << "the picture follows the name through \"Sound is ON\"";
}

TEST_F(ZQButtonModelsTest, TextsHoldingIdsAreReadAsLeadingDecimalNumbers) {
    auto powerup = ZQModelObjectButtonPowerup::create();
    auto lock = ZQModelObjectLockButton::create();
    auto selector = ZQModelObjectCharacterSelector::create();
    // Leading spaces are skipped and reading stops at the first character that is not a digit, so
    // "12 coins" gives 12. Text without a leading number gives 0, which a caller cannot tell from
    // a stored "0". A minus sign is kept.
    const struct {
        const char* text;
        int id;
    } rows[] = {{"12", 12}, {"  12", 12}, {"12 coins", 12}, {"", 0}, {"x12", 0}, {"-3", -3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // One text goes through three classes, so they must all follow the same reading rule.
        powerup->exactAttribute<ZQAttributeStringList>("Powerup Selection")->setValue(row.text);
        lock->exactAttribute<ZQAttributeStringList>("Scene")->setValue(row.text);
        selector->exactAttribute<ZQAttributeStringList>("Label Name")->setValue(row.text);
        EXPECT_EQ(powerup->powerupSelectionIndex(), row.id);
        EXPECT_EQ(lock->sceneId(), row.id);
        EXPECT_EQ(selector->labelFontId(), row.id);
    }
}

TEST_F(ZQButtonModelsTest, OnlyTheExactKeyPutsThePowerupAboveTheCharacter) {
    auto powerup = ZQModelObjectButtonPowerup::create();
    auto* layering = powerup->exactAttribute<ZQAttributeStringList>("Layering");
    // The comparison takes in case and trailing spaces. The empty text is the attribute's default,
    // so a new powerup button is not above the character.
    const struct {
        const char* text;
        bool above;
    } rows[] = {{"kAboveCharacter", true}, {"kabovecharacter", false}, {"kAboveCharacter ", false}, {"", false}};
    for (const auto& row : rows) {
        layering->setValue(row.text);
        EXPECT_EQ(powerup->isAboveCharacter(), row.above) << "'" << row.text << "'";
    }
}

TEST_F(ZQButtonModelsTest, LinkButtonsHandOnlyWebAddressesOn) {
    auto url = ZQModelObjectButtonUrl::create();
    auto facebook = ZQModelObjectButtonFacebook::create();
    const struct {
        const char* stored;
        const char* handedOn;
    } rows[] = {
        {"https://example.org", "https://example.org"},
        {"http://example.org/a b", "http://example.org/a b"},
        {"file:///home", ""},
        {"ftp://example.org", ""},
        {"httpx://example.org", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        url->stringAttribute("URL")->setValue(row.stored);
        // Both classes are given the same text, so the Facebook button must filter under its
        // renamed attribute just as the URL button does.
        facebook->stringAttribute("Facebook URL")->setValue(row.stored);
        EXPECT_EQ(url->url(), row.handedOn) << row.stored;
        EXPECT_EQ(facebook->url(), row.handedOn) << row.stored;
    }
}

TEST_F(ZQButtonModelsTest, AReviewIsDueAtWholeMultiplesOfThePlaysAndNeverWithoutPlays) {
    auto observer = ZQModelObjectEventObserver::create();
    auto* plays = observer->exactAttribute<ZQAttributeFloat>("Plays Before Redirect");
    // The fraction is dropped before counting: 2.7 works as 2 and is due after plays 2, 4 and 6.
    // For 0.5 the whole part is 0, which must be ruled out before any integer remainder is taken,
    // since dividing by zero is undefined. Negative values are never due.
    const struct {
        float plays;
        std::vector<bool> due;  // after 1, 2, ... 6 plays
    } rows[] = {
        {3, {false, false, true, false, false, true}},
        {2.7f, {false, true, false, true, false, true}},
        {1, {true, true, true, true, true, true}},
        {0.5f, {false, false, false, false, false, false}},
        {0, {false, false, false, false, false, false}},
        {-4, {false, false, false, false, false, false}},
    };
    for (const auto& row : rows) {
        plays->setValue(row.plays);
        std::vector<bool> due;
        // Counting starts at 1, so the first entry of a row is the answer after the first play.
        for (int count = 1; count <= 6; ++count) due.push_back(observer->requestsReviewAt(count));
        EXPECT_EQ(due, row.due) << row.plays;
    }
}

TEST_F(ZQButtonModelsTest, AnEventObserverIsSixtyUnitsSquareWhateverItsScale) {
    auto observer = ZQModelObjectEventObserver::create();
    // The scale is uneven on purpose: a size that followed it would be 240 by 30 instead of 60 by
    // 60.
    observer->setScale(cocos2d::Vec2(4, 0.5f));
    EXPECT_TRUE(observer->contentSize(0).equals(cocos2d::Size(60, 60)));
    // Nothing has set the time, so 1000 is the default of a new observer.
    EXPECT_EQ(observer->time(), 1000u);
}

}  // namespace
