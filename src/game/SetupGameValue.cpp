/*
 * OnStart publishes the object, so `Instance` is not set by this code before then; Describe
 * exposes both settings under their field names.
 */
#include "game/SetupGameValue.h"

#include "platform/core/Engine.h"

namespace rollway {

platform::Ref<SetupGameValue> SetupGameValue::Instance;

void SetupGameValue::OnStart() {
  Instance = this;
  GetEngine().KeepAcrossLoads(Owner());
}

void SetupGameValue::Describe(platform::ClassBuilder<SetupGameValue>& c) {
  c.Field("rewardedGemWatchAd", &SetupGameValue::rewardedGemWatchAd)
      .Field("showAdWhenGameoverTimes", &SetupGameValue::showAdWhenGameoverTimes);
}

}  // namespace rollway
