/*
 * Turns the black pixels of a picture into blocks that drop from a common height onto the ground,
 * and draws them. Loading fills the list of places and a cell map that finds a block's neighbours.
 * Each frame draws the current heights first, then advance moves the falling blocks and spends the
 * elapsed time in fixed steps, each of which may release one waiting block. A map width of 0 marks
 * an empty logo, which drawing, resetting and advancing all leave alone.
 */
#include "scene/logo.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

#include "diag/error_log.h"
#include "platform/random.h"
#include "render/client_array_scope.h"
#include "render/texture.h"
#include "scene/block.h"
#include "scene/cube_geometry.h"
#include "scene/drawable.h"
#include "settings/settings.h"

namespace lumbra::inline scene {

namespace
{

constexpr double kStepLength = 1.0 / 60.0;
// Rounding of the accumulated frame times must not cost a step.
constexpr double kStepTolerance = 1e-9;
constexpr unsigned kMaxMapSize = 255;
constexpr float kCellSize = 16.0f;

// The neighbour each side face of a block touches, as (x, row) steps.
struct FaceNeighbour {
    int face;
    int stepX;
    int stepRow;
};
// Rows run along z when drawn, so the back face looks at the row before and the front face at the
// row after. Top and bottom are missing because no block lies above or below another.
constexpr FaceNeighbour kSideNeighbours[] = {{0, 0, -1}, {1, 0, 1}, {4, -1, 0}, {5, 1, 0}};

} // namespace

Logo::Logo(const Settings& settings, Texture* texture) : texture(texture), m_settings(settings)
{
    clear();
}

Logo::~Logo()
{
    if (texture)
        texture->release();
}

void Logo::clear()
{
    places.clear();
    m_placeByCell.clear();
    startHeight = 0;
    mapWidth = 0;
    mapHeight = 0;
    stepTime = 0;
}

void Logo::loadFromPicture(const QImage& picture, float fallHeight)
{
    // Clearing first means that every early return below leaves an empty logo with a map width of
    // 0.
    clear();
    startHeight = fallHeight;
    if (picture.isNull())
        return;
    const auto width = static_cast<unsigned>(picture.width());
    const auto height = static_cast<unsigned>(picture.height());
    if (width == 0 || height == 0)
        return;
    // Any depth or palette: read the colours from a 32-bit copy.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) {
        reportProblem("Unable to read the logo block map", false);
        return;
    }
    // Columns, rows and map sizes are stored in 8 bits, so a larger map would wrap round.
    const unsigned usedWidth = std::min(width, kMaxMapSize);
    const unsigned usedHeight = std::min(height, kMaxMapSize);
    if (usedWidth != width || usedHeight != height)
        reportProblem("Logo block map of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is larger than 255 x 255, only its top left 255 x 255 pixels are used",
                      false);
    mapWidth = static_cast<std::uint8_t>(usedWidth);
    mapHeight = static_cast<std::uint8_t>(usedHeight);
    // Each column from its bottom row up; a crop keeps the top rows.
    for (unsigned x = 0; x < usedWidth; ++x) {
        for (unsigned y = 0; y < usedHeight; ++y) {
            // With 10 rows in use, y 0 reads row 9 and y 9 reads row 0. The order in which places
            // are added matters later, because step offers the release to them in this order.
            const unsigned row = usedHeight - 1 - y;
            const QRgb pixel = reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(row)))[x];
            if (qRed(pixel) != 0 || qGreen(pixel) != 0 || qBlue(pixel) != 0)
                continue;
            LogoBlock place;
            place.x = static_cast<std::uint8_t>(x);
            place.row = static_cast<std::uint8_t>(row);
            place.height = startHeight;
            place.falling = false;
            places.push_back(place);
        }
    }
    // The map holds indices into the list of places, so that list must not be reordered or
    // shortened without building the map again.
    m_placeByCell.assign(static_cast<std::size_t>(mapWidth) * mapHeight, -1);
    for (std::size_t i = 0; i < places.size(); ++i)
        m_placeByCell[places[i].x + static_cast<std::size_t>(places[i].row) * mapWidth] = static_cast<int>(i);
}

int Logo::placeAt(int x, int row) const
{
    // Neighbours of edge blocks fall outside the map, for example x -1 next to column 0, and count
    // as empty cells.
    if (x < 0 || row < 0 || x >= mapWidth || row >= mapHeight || m_placeByCell.empty())
        return -1;
    return m_placeByCell[static_cast<std::size_t>(x) + static_cast<std::size_t>(row) * mapWidth];
}

bool Logo::faceIsShared(const LogoBlock& place, int face) const
{
    for (const FaceNeighbour& side : kSideNeighbours) {
        if (side.face != face)
            continue;
        const int neighbour = placeAt(place.x + side.stepX, place.row + side.stepRow);
        // The exact comparison works because waiting blocks all hold the start height and landed
        // ones exactly 0. Blocks released at different times normally differ while falling and
        // keep their faces.
        return neighbour >= 0 && places[static_cast<std::size_t>(neighbour)].height == place.height;
    }
    return false;
}

void Logo::drawBatch(const QuadMesh& block)
{
    // A block that could show its inside through a see-through texel keeps every face.
    const auto* cube = dynamic_cast<const Block*>(&block);
    // Side faces only meet when the block fills its 16-unit cell in x and z; a narrower block
    // leaves a gap through which they can be seen.
    const bool dropShared = cube && cube->hidesItsBackFaces() && cube->faces.size() == static_cast<std::size_t>(kCubeFaceCount) &&
                            cube->size.x == kCellSize && cube->size.z == kCellSize;
    m_batch.clear();
    for (const LogoBlock& place : places) {
        const Vector3f offset{kCellSize * place.x, place.height, kCellSize * place.row};
        for (std::size_t f = 0; f < block.faces.size(); ++f) {
            if (dropShared && faceIsShared(place, static_cast<int>(f)))
                continue;
            // Each vertex is copied, so the offset never reaches the block's own faces, which are
            // used again for the next place.
            for (Vertex vertex : block.faces[f]) {
                vertex.position.x += offset.x;
                vertex.position.y += offset.y;
                vertex.position.z += offset.z;
                m_batch.push_back(vertex);
            }
        }
    }
    // Taking the front of an empty batch below would be undefined.
    if (m_batch.empty())
        return;
    // The block's own texture replaces the one bound in draw; without one, the logo's texture
    // stays bound.
    if (block.texture)
        block.texture->bind(GL_TEXTURE_2D, -1);
    const GLsizei stride = sizeof(Vertex);
    const ClientArrayScope arrays(ClientArrayScope::WithColours);
    glColorPointer(3, GL_FLOAT, stride, &m_batch.front().colour);
    glVertexPointer(3, GL_FLOAT, stride, &m_batch.front().position);
    glTexCoordPointer(2, GL_FLOAT, stride, &m_batch.front().uv);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_batch.size()));
}

void Logo::reset()
{
    if (mapWidth == 0)
        return;
    for (LogoBlock& place : places) {
        place.falling = false;
        place.height = startHeight;
    }
}

int Logo::draw(Drawable* block, double frameTime)
{
    if (mapWidth == 0 || !block)
        return 0;
    if (texture)
        texture->bind(GL_TEXTURE_2D, -1);
    // One draw for the whole logo: a software renderer pays for every draw
    // call, and the logo has hundreds of blocks.
    if (const auto* object = dynamic_cast<const QuadMesh*>(block)) {
        drawBatch(*object);
    } else {
        const ClientArrayScope arrays(ClientArrayScope::WithColours);
        for (const LogoBlock& place : places) {
            glPushMatrix();
            glTranslatef(kCellSize * place.x, place.height, kCellSize * place.row);
            block->drawWithArraysOn();
            glPopMatrix();
        }
    }
    // The heights just drawn are those from before this frame's movement.
    return advance(frameTime);
}

int Logo::advance(double frameTime)
{
    if (mapWidth == 0)
        return 0;
    if (frameTime < 0)
        frameTime = 0;
    // The fall uses the whole frame time, while the decisions below are capped. Blocks released
    // further down start to move in the next call.
    const float drop = static_cast<float>(m_settings.fallSpeed * frameTime);
    for (LogoBlock& place : places) {
        if (!place.falling)
            continue;
        place.height -= drop;
        if (place.height <= 0) {
            place.height = 0;
            place.falling = false;
        }
    }
    // After a stall of 5 seconds at most 60 steps run, and the rest of the time is dropped.
    stepTime = std::min(stepTime + frameTime, 1.0);
    int result = 0;
    while (stepTime >= kStepLength - kStepTolerance) {
        result = step();
        // The tolerance can let a step run on slightly too little time, which would leave a tiny
        // negative remainder.
        stepTime = std::max(stepTime - kStepLength, 0.0);
        if (result == 2)
            break;
    }
    // This is the result of the last step only: a release followed by a step that decides nothing
    // returns 0, as does a frame too short for a step.
    return result;
}

int Logo::step()
{
    // Settings read from a file are not limited: values that would stop
    // every release are read as the smallest that do not.
    const auto chance = std::max<std::int32_t>(m_settings.fallChance, 2);
    const auto spread = std::max<std::int32_t>(m_settings.fallSpread, 1);
    // Two values out of chance let the step go on: a chance of 2 always passes, a chance of 10
    // passes in 2 of 10 steps.
    if (randomBelow(chance) >= 2)
        return 0;
    int result = 2;
    // Sweeps the places until one is released, so a step that gets here releases exactly one block
    // if any is waiting. A spread of 1 takes the first waiting place; a larger one lets the choice
    // wander further along the list.
    for (;;) {
        bool candidate = false;
        for (LogoBlock& place : places) {
            if (place.height <= 0)
                continue;
            if (place.falling) {
                result = 1;
                continue;
            }
            if (randomBelow(spread) == 0) {
                place.falling = true;
                return 1;
            }
            candidate = true;
        }
        // Nothing is waiting any more: the result is 1 while a block is still falling and 2 once
        // all have landed. Without this exit the loop would never end.
        if (!candidate)
            return result;
    }
}

} // namespace lumbra::inline scene
