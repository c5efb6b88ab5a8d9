#include "game/StoreLink.h"

#include "game/StoreLinkValue.h"  // generated from the build's ROLLWAY_STORE_LINK

namespace rollway {

const std::string& StoreLink::Build() {
  static const std::string link = store_build::kStoreLink;
  return link;
}

}  // namespace rollway
