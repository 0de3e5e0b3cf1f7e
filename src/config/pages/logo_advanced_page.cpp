// The logo's "Advanced" mode page: the block map the logo is built of and
// the options of its fall.
#include "config/pages/logo_advanced_page.h"

#include "config/widgets/block_map_editor.h"
#include "config/widgets/numeric_field.h"
#include "config/setting_values.h"
#include "settings/settings.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace lumbra::inline config {

namespace
{
const char* const kDefaultMap = "Lumbra_Data/Images/Minecraft_Logo_Default.png";

// Describes one number field of the fall group. setting is a pointer to a member of Settings, so
// one loop can connect each field to its own value in whatever record it is applied to.
struct FallOption {
    const char* label;
    const char* hint;
    const char* before; // text before the field, or null
    const char* name;
    std::uint16_t Settings::*setting;
};

// The order must match the fields array in the constructor, which pairs the two by index.
const FallOption kFallOptions[] = {
    {"Random Fall Chance*", "How much of a chance for a block to fall this frame", "2 in", "RandomFallChance",
     &Settings::fallChance},
    {"Random Fall Spread*",
     "How likley a blocks chance is to be picked. Lower chance(Higher valve) equals greater spread.", "1 in",
     "RandomFallSpread", &Settings::fallSpread},
    {"Fall Speed*", "How fast a block will fall.", nullptr, "FallSpeed", &Settings::fallSpeed},
};
} // namespace

LogoAdvancedPage::LogoAdvancedPage(Settings& settings) : m_settings(settings)
{
    QWidget* page = this;
    page->setObjectName("ModePage3");

    auto* mapLabel = new QLabel("Block Map", page);
    mapLabel->setGeometry(8, 4, 200, 16);
    auto* bevel = new QFrame(page);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setGeometry(4, 22, 436, 84);
    bevel->setAccessibleName("Block Map frame");
    blockMapEditor = new BlockMapEditor(blockMap, bevel);
    blockMapEditor->move(2, 2);
    mapLabel->setBuddy(blockMapEditor);

    auto* group = new QGroupBox("Fall Options", page);
    group->setGeometry(8, 112, 393, 140);
    // Addresses of the page's field pointers, so that the loop can set each one as it creates the
    // field.
    NumericField** fields[] = {&fallChanceField, &fallSpreadField, &fallSpeedField};
    for (int i = 0; i < 3; ++i) {
        const FallOption& option = kFallOptions[i];
        const int y = 18 + i * 38;
        auto* label = new QLabel(option.label, group);
        label->setGeometry(12, y, 160, 16);
        label->setToolTip(option.hint);
        int x = 12;
        // Text in front moves the field right: 24 pixels for the text and a gap of 4 put it at x =
        // 40 instead of 12.
        if (option.before) {
            (new QLabel(option.before, group))->setGeometry(x, y + 20, 24, 16);
            x += 28;
        }
        // The upper limit is the largest value the 16-bit settings can hold, and the lower one
        // rules out a chance of 1 in 0.
        auto* field = new NumericField(1, 65535, false, group);
        field->setObjectName(option.name);
        field->setAccessibleName(option.label);
        field->setToolTip(option.hint);
        field->setGeometry(x, y + 17, 70, 22);
        label->setBuddy(field);
        *fields[i] = field;
        // Stored at once, so a running preview's logo follows.
        const auto setting = option.setting;
        // field and setting are locals of this loop pass, so the handler takes copies of them.
        connect(field, &NumericField::valueChanged, this,
                [this, field, setting] { storeFieldValue(*field, m_settings.*setting); });
    }

    defaultsButton = new QPushButton("Default", page);
    defaultsButton->setObjectName("LogoAdvancedDefaults");
    defaultsButton->setGeometry(326, 258, 75, 25);
    defaultsButton->setAutoDefault(false);
    connect(defaultsButton, &QPushButton::clicked, this, &LogoAdvancedPage::onDefaultsClicked);
}

void LogoAdvancedPage::load(const Settings& settings)
{
    fallChanceField->setValue(settings.fallChance);
    fallSpreadField->setValue(settings.fallSpread);
    fallSpeedField->setValue(settings.fallSpeed);
    blockMap.loadBlockMap(blockMapFileToLoad());
}

// Writes the three numbers only; the block map is not part of this record.
void LogoAdvancedPage::save(Settings& settings) const
{
    storeFieldValue(*fallChanceField, settings.fallChance);
    storeFieldValue(*fallSpreadField, settings.fallSpread);
    storeFieldValue(*fallSpeedField, settings.fallSpeed);
}

void LogoAdvancedPage::onDefaultsClicked()
{
    // Beside their labels these read as 2 in 5 and 1 in 100. They must stay within the fields'
    // range of 1 to 65535.
    fallChanceField->setValue(5);
    fallSpreadField->setValue(100);
    fallSpeedField->setValue(700);
    emit defaultsRestored();
    // Reloaded after defaultsRestored, so a handler of that signal sees the default numbers but
    // still the old map. The editor draws from this map and is asked to repaint once it has
    // changed.
    blockMap.loadBlockMap(kDefaultMap);
    blockMapEditor->update();
}

} // namespace lumbra::inline config
