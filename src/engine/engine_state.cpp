#include "engine/engine_state.h"

#include "settings/settings.h"

std::uint8_t EngineRunMode = 0;

std::uint8_t CurrentScene = SceneLogo;
bool SceneMipmaps = true;
TMC_Object_Basic* CubeBlock = nullptr;
TMC_Object_Basic* LogoBlock = nullptr;
TMC_Mob* ShownMob = nullptr;
TMC_Logo* Logo = nullptr;
TFallingBlocks* FallingBlocks = nullptr;
TOGL_Font* SplashFont = nullptr;

double SwitchTime = 0;
double BlockChangeTime = 0;
bool BlockChangeDue = false;
double SpinAngle = 0;
bool LogoFinished = false;
float LogoWaitTime = 0;

std::vector<std::string> SubtitleLines;
std::int32_t CurrentSubtitle = -1;
double SubtitleTime = 0;
double SubtitleScale = 1.0;
double PulseScale = 1.0;
bool PulseShrinking = false;
TVector3f SubtitleColour{};
TVector3f SubtitleShadowColour{};

TOGL_Texture* BackgroundTexture = nullptr;

std::uint8_t EffectiveMode() { return SaverSettings.Mode > 6 ? 0 : SaverSettings.Mode; }

std::int32_t EffectiveBlockType(std::int32_t setting) { return setting < 0 || setting > 255 ? 0 : setting; }

TVector3f ColourToVector(std::int32_t colour)
{
    auto value = static_cast<std::uint32_t>(colour);
    return TVector3f{static_cast<float>(value & 0xFF) / 255.0f, static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                     static_cast<float>((value >> 16) & 0xFF) / 255.0f};
}
