/*
 * Keeps one batch and refills it on each `Draw`: layout comes first, then gathering, then
 * painting, all for the same screen size.
 */
#include "platform/render/UiCanvas.h"

#include "platform/render/UiBatchPainter.h"
#include "platform/ui/UiSystem.h"

namespace platform {

std::unique_ptr<UiCanvas> UiCanvas::Create(std::string& error) {
  std::unique_ptr<UiCanvas> canvas(new UiCanvas());
  canvas->painter_ = UiBatchPainter::Create(error);
  if (!canvas->painter_) return nullptr;
  return canvas;
}

// Defined here, where `UiBatchPainter` is a complete type, as the `unique_ptr` needs.
UiCanvas::~UiCanvas() = default;

void UiCanvas::Prime(GlResourceCache& cache) { painter_->Prime(cache); }

int UiCanvas::Draw(UiSystem& ui, glm::ivec2 screenSize, GlResourceCache& cache) {
  ui.Refresh(screenSize);
  ui.Build(batch_);
  return painter_->Paint(batch_, screenSize, cache);
}

}  // namespace platform
