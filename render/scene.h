// The drawing of the scene: set-up, projection and the three gears at a view and an angle.
// No timer, no window layer and no frame policy: the handlers in frame.h add those.
#ifndef VELMO_SCENE_H
#define VELMO_SCENE_H

#include <stdint.h>

#include "app/app_state.h"
#include "geometry/gear.h"

// The shape of gear index (0 to kGearCount - 1), as the set-up builds it.
const GearParams& sceneGearParams(int index);

// Light and render state, and each gear compiled into a display list whose name goes into lists.
void sceneSetUp(uint32_t lists[kGearCount]);

// Viewport, perspective and eye distance for a drawable of width x height pixels.
void sceneProject(int width, int height);

// Clears and draws the gears of lists under the view transform, turned by gearAngle degrees.
void sceneDraw(const ViewState& view, float gearAngle, const uint32_t lists[kGearCount]);

// The gear angle one frame later: 2 degrees a frame, kept in [0, 360).
float sceneTurn(float gearAngle);

#endif
