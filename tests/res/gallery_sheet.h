// The gallery sheet: Norvik's whole look on one off-screen picture — every
// skin of the program and of the kit in each of its states, the palette's
// named colours, every style class, every menu and the icons. Built from the application's loaded
// resources, so it shows what windows will show.
#pragma once

#include "soui/SApplication.h"
#include "soui/render/IRender.h"

#include <string>

struct GallerySheet {
  SOUI::RefPtr<SOUI::IRenderTarget> target;
  int skinsDrawn = 0;    // skins of both tables painted
  int coloursDrawn = 0;  // named colours painted
  int classesDrawn = 0;  // style classes painted
  int menusDrawn = 0;    // menus painted
};

// Paints the sheet for `app`, which holds Norvik's resources as start-up
// hands them over.
GallerySheet PaintGallery(SOUI::SApplication &app);
