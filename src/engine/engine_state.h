#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/vectors.h"

class TMC_Object_Basic;
class TMC_Logo;
class TFallingBlocks;
class TMC_Mob;
class TOGL_Font;
class TOGL_Texture;

// The engine's process-wide state: what runs, which scene shows and the
// clocks of the scenes. Everything here is main-thread only.

// Scene indices (the mode number minus one).
enum : std::uint8_t {
    SceneRotatingCube = 0,
    SceneLogo = 1,
    SceneRemoved = 2,
    SceneFallingBlocks = 3,
    SceneBlockfield = 4,
    SceneMobProfile = 5,
};

// 0 configuration dialog preview, 1 host preview, 2 show.
extern std::uint8_t EngineRunMode;

extern std::uint8_t CurrentScene;
extern bool SceneMipmaps;
extern TMC_Object_Basic* CubeBlock;
extern TMC_Object_Basic* LogoBlock;
extern TMC_Mob* ShownMob;
extern TMC_Logo* Logo;
extern TFallingBlocks* FallingBlocks;
extern TOGL_Font* SplashFont;

extern double SwitchTime;
extern double BlockChangeTime;
extern bool BlockChangeDue;
extern double SpinAngle;
extern bool LogoFinished;
extern float LogoWaitTime;

extern std::vector<std::string> SubtitleLines;
extern std::int32_t CurrentSubtitle;
extern double SubtitleTime;
extern double SubtitleScale;
extern double PulseScale;
extern bool PulseShrinking;
extern TVector3f SubtitleColour;
extern TVector3f SubtitleShadowColour;

// The background drawn behind the scene; holds one reference of its texture.
extern TOGL_Texture* BackgroundTexture;

// The mode the settings ask for, with a hand-edited mode above 6 read as 0 (Random).
std::uint8_t EffectiveMode();
// A block type setting with a value outside 0 to 255 read as 0 (random).
std::int32_t EffectiveBlockType(std::int32_t setting);

// Converts a Windows colour value 0x00BBGGRR to red, green, blue from 0 to 1.
TVector3f ColourToVector(std::int32_t colour);
