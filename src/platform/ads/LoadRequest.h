#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

/// What the ad network is asked for when an ad loads: the devices that must get test ads and
/// whether the ad must be fit for child-directed treatment. Built with `LoadRequestBuilder`.
struct LoadRequest {
  std::vector<std::string> testDevices;
  bool childDirected = false;
};

/// Builds a `LoadRequest` step by step; each load wants a fresh one.
class LoadRequestBuilder {
 public:
  /// The device with this id is served test ads only.
  LoadRequestBuilder& RegisterTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
  }
  /// Asks for ads fit for child-directed treatment.
  LoadRequestBuilder& TagChildDirected(bool childDirected) {
    request_.childDirected = childDirected;
    return *this;
  }
  LoadRequest Build() const { return request_; }

 private:
  LoadRequest request_;
};

}  // namespace platform
