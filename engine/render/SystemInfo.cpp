/*
 * Answers format queries through one replaceable function, or by the headless rule while that is
 * empty.
 */
#include "engine/render/SystemInfo.h"

#include <utility>

namespace engine {
namespace {

// Built on first use, so a query can be set even during static initialisation.
SystemInfo::FormatQuery& Query() {
  static SystemInfo::FormatQuery query;
  return query;
}

}  // namespace

bool SystemInfo::HeadlessSupportsRenderTextureFormat(RenderTextureFormat format) {
  return format != RenderTextureFormat::ARGB64;
}

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  const FormatQuery& query = Query();
  return query ? query(format) : HeadlessSupportsRenderTextureFormat(format);
}

void SystemInfo::SetRenderTextureFormatQuery(FormatQuery query) { Query() = std::move(query); }

}  // namespace engine
