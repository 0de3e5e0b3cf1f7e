/*
 * Checks a settings page that is built from a table of scene options. The first test looks at the
 * widgets made from the rows: names, limits, labels and positions. The second follows the values:
 * load() fills the fields, an edit goes at once into the settings and, for a live option, to the
 * preview, and save() copies the values into other settings.
 */
#include "config/widgets/numeric_field.h"
#include "config/pages/scene_options_page.h"
#include "config_test_support.h"
#include "engine/scene_table.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace lumbra;

namespace
{
// A scene of one option of each field kind; only the count and the switch are live.
constexpr SceneOption Rows[] = {
    {.section = "Extra",
     .key = "Count[1]",
     .kind = OptionKind::Word,
     .defaultValue = 5,
     .minimum = 1,
     .maximum = 500,
     .caption = "Count",
     .toolTip = "How many (1-500)",
     .live = true},
    {.section = "Extra",
     .key = "Size",
     .kind = OptionKind::Decimal,
     .defaultValue = 1,
     .minimum = 0.5,
     .maximum = 4,
     .caption = "Size"},
    {.section = "Extra", .key = "Glow", .kind = OptionKind::Boolean, .caption = "Glow", .live = true},
};
const SceneKind Scene = {.name = "Test Scene", .options = Rows};

using SceneOptionsPageTest = ConfigTest;
} // namespace

TEST_F(SceneOptionsPageTest, EachOptionGetsItsFieldNamedAfterItsKeyWithLiveOnesStarred)
{
    Settings settings;
    SceneOptionsPage page(Scene, settings, nullptr);
    EXPECT_EQ(page.objectName(), "TestScenePage");
    NumericField* count = page.numericField("Count[1]");
    NumericField* size = page.numericField("Size");
    QCheckBox* glow = page.checkBox("Glow");
    ASSERT_TRUE(count && size && glow);
    // Asking for an option by the wrong kind of field gives null, not a widget of another type.
    EXPECT_EQ(page.numericField("Glow"), nullptr);
    EXPECT_EQ(page.checkBox("Count[1]"), nullptr);

    // The brackets of the key are dropped: "Count[1]" gives the object name "Count1".
    EXPECT_EQ(count->objectName(), "Count1");
    EXPECT_EQ(count->accessibleName(), "Count*");
    EXPECT_EQ(count->toolTip(), "How many (1-500)");
    EXPECT_EQ(count->minimum(), 1);
    EXPECT_EQ(count->maximum(), 500);
    EXPECT_EQ(size->accessibleName(), "Size");
    EXPECT_EQ(glow->text(), "Glow*");
    // Every number has its label, which leads to it.
    int labelled = 0;
    for (const QLabel* label : page.findChildren<QLabel*>())
        labelled += label->buddy() == count || label->buddy() == size;
    EXPECT_EQ(labelled, 2);
    // Each field sits below the one before it.
    EXPECT_LT(count->geometry().bottom(), size->geometry().top());
    EXPECT_LT(size->geometry().bottom(), glow->geometry().top());
}

TEST_F(SceneOptionsPageTest, LoadShowsTheValuesAndChangesAreStoredAtOnceWithARedFieldChangingNothing)
{
    Settings settings;
    // These differ from the defaults 5, 1 and 0, so a load() that did nothing would show.
    settings.sceneValues.set(Rows[0], 42);
    settings.sceneValues.set(Rows[1], 2.5);
    settings.sceneValues.set(Rows[2], 1);
    FakePreview preview;
    preview.Shown = true;
    SceneOptionsPage page(Scene, settings, &preview);
    page.load(settings);
    EXPECT_EQ(page.numericField("Count[1]")->text(), "42");
    EXPECT_EQ(page.numericField("Size")->text(), "2.50");
    EXPECT_TRUE(page.checkBox("Glow")->isChecked());
    // Edits are stored at once, so filling the count could write the switch, still unticked, over
    // the stored 1.
    EXPECT_EQ(settings.sceneValues.value(Rows[2]), 1) << "loading one field stored another";
    // Whatever loading sent to the preview is dropped, so that the count below starts with the
    // edits.
    preview.Applied.clear();

    page.numericField("Count[1]")->setText("300");
    EXPECT_EQ(settings.sceneValues.value(Rows[0]), 300);
    // 501 is one above the maximum of 500: the stored 300 stays and the preview hears nothing.
    page.numericField("Count[1]")->setText("501");
    EXPECT_EQ(settings.sceneValues.value(Rows[0]), 300);
    page.numericField("Size")->setText("3.75");
    EXPECT_EQ(settings.sceneValues.value(Rows[1]), 3.75);
    page.checkBox("Glow")->click();
    EXPECT_EQ(settings.sceneValues.value(Rows[2]), 0);

    // The count's two edits and the switch reach the preview; the size is not live.
    EXPECT_EQ(preview.Applied, std::vector<PreviewSetting>(3, PreviewSetting::SceneOptions));
    // A hidden preview gets no update, so its list stays at 3, while the 7 is stored all the same.
    preview.Shown = false;
    page.numericField("Count[1]")->setText("7");
    EXPECT_EQ(preview.Applied.size(), 3u);
    EXPECT_EQ(settings.sceneValues.value(Rows[0]), 7);

    Settings saved;
    page.save(saved);
    EXPECT_EQ(saved.sceneValues, settings.sceneValues);
}
