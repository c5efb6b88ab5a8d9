/*
 * Translates overlay commands into quads in a single `UiBatch`, in command order so that later
 * ones land on top, and hands the batch to a `UiBatchPainter`. The batch is a member that is
 * refilled on each call.
 */
#include "platform/render/OverlayPainter.h"

#include "platform/render/UiBatchPainter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"

namespace platform {

std::unique_ptr<OverlayPainter> OverlayPainter::Create(std::string& error) {
  std::unique_ptr<OverlayPainter> painter(new OverlayPainter());
  painter->painter_ = UiBatchPainter::Create(error);
  if (!painter->painter_) return nullptr;
  return painter;
}

// Defined here because destroying the `unique_ptr` needs the full `UiBatchPainter` type, which the
// header only declares.
OverlayPainter::~OverlayPainter() = default;

void OverlayPainter::Prime(GlResourceCache& cache) { painter_->Prime(cache); }

int OverlayPainter::Paint(const Overlay& overlay, glm::ivec2 screenSize, GlResourceCache& cache) {
  // Drops the quads of the previous call, which would otherwise be painted again.
  batch_.Clear();
  for (const Overlay::Command& command : overlay.Commands()) {
    switch (command.kind) {
      case Overlay::Command::Kind::Rect:
        batch_.Quad(command.rect, nullptr, command.color);
        break;
      case Overlay::Command::Kind::Image:
        batch_.Filled(command.rect, command.texture, command.color, command.fillAmount, command.fillMethod);
        break;
      case Overlay::Command::Kind::Label: {
        const std::shared_ptr<Font> font = Font::Default();
        // Leaves the switch, not the loop: without a font or text only this label is skipped.
        if (!font || command.text.empty()) break;
        const Font::Layout layout = font->LayOut(command.text, command.style.ResolvedFontSize(), command.rect,
                                                 command.style.alignment);
        batch_.Glyphs(layout, {0, 0}, {1, 1}, command.color);
        break;
      }
    }
  }
  return painter_->Paint(batch_, screenSize, cache);
}

}  // namespace platform
