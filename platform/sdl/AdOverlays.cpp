/*
 * Builds the whole overlay tree in code with its panels hidden, then mirrors the simulated
 * services into it on each Update. The ad and consent state stays in the services: Update polls
 * them and switches panels to match. The click handlers only tell a service to close, dismiss or
 * collapse, so a panel changes when a later poll sees the new state. InstallAdOverlays creates the
 * object that carries all this and keeps it across scene loads.
 */
#include "platform/sdl/AdOverlays.h"

#include <cmath>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/Services.h"

// Build refers to these handlers by strings such as "AdOverlays.ClickClose", so a rename has to be
// made in both places.
LUMORA_COMPONENT(platform::AdOverlays, AdOverlays) {
  t.Handler("ClickClose", &platform::AdOverlays::ClickClose);
  t.Handler("ClickConsent", &platform::AdOverlays::ClickConsent);
  t.Handler("ClickCollapse", &platform::AdOverlays::ClickCollapse);
}

namespace platform {
namespace {

using glm::vec2;
using glm::vec4;

const vec4 kInk{0.08f, 0.08f, 0.16f, 1.0f};
const vec4 kWhite{1.0f};
const vec4 kBadge{1.0f, 0.78f, 0.1f, 1.0f};

// Creates a child laid out by anchors. Where the two anchors meet on an axis, size is the actual
// extent; where they span the parent, size is added to the span, so 0 means full width and -220
// means 220 units narrower than the parent.
engine::GameObject* Node(engine::GameObject* parent, const char* name, vec2 anchorMin, vec2 anchorMax, vec2 pos,
                         vec2 size, vec2 pivot = vec2(0.5f)) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return go;
}

// Anchors on opposite corners with no size offset make the child cover its parent and follow its
// resizing.
engine::GameObject* Fill(engine::GameObject* parent, const char* name) {
  return Node(parent, name, vec2(0.0f), vec2(1.0f), vec2(0.0f), vec2(0.0f));
}

// Raycasts are off by default so that decoration does not swallow taps; buttons and blocking
// backgrounds must pass true.
engine::Image* Paint(engine::GameObject* go, vec4 color, const char* sprite = nullptr, bool raycast = false) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  if (sprite) image->sprite = sprite;
  image->raycastTarget = raycast;
  return image;
}

engine::Text* Label(engine::GameObject* go, std::string text, int size, vec4 color = kWhite,
                    engine::TextAnchor align = engine::TextAnchor::MIDDLE_CENTER) {
  auto* label = go->AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  // A tap on a button's caption has to reach the button's image beneath it, so labels never catch
  // raycasts.
  label->raycastTarget = false;
  return label;
}

// The target is the object carrying AdOverlays, not the button's own node, since the handler named
// in the string lives on that component.
engine::Button* Bind(engine::GameObject* go, engine::GameObject* target, const char* handler) {
  auto* button = go->AddComponent<engine::Button>();
  button->onClick.push_back({target, handler});
  return button;
}

/// "TEST AD" in a yellow pill: every simulated ad carries it.
void Badge(engine::GameObject* parent, vec2 anchor, vec2 pos, vec2 size, int fontSize) {
  // Using one anchor for both corners gives the badge a fixed size, hung from that point of its
  // parent.
  engine::GameObject* badge = Node(parent, "TestAdBadge", anchor, anchor, pos, size);
  Paint(badge, kBadge, "Img/UI/Pill");
  Label(Fill(badge, "Text"), "TEST AD", fontSize, kInk);
}

// Turns "no current services" into null, so that polling and clicks can simply do nothing in that
// state.
services::Services* Current() { return services::Services::HasCurrent() ? &services::Services::Current() : nullptr; }

}  // namespace

void AdOverlays::Awake() { Build(); }

// Runs once from Awake. Refs are kept to the nodes and labels that later updates need; the rest of
// the tree stays as built here.
void AdOverlays::Build() {
  engine::GameObject* root = gameObject();
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);

  // The mediation banner: a strip at the bottom, full width.
  engine::GameObject* banner = Node(root, "Banner", vec2(0.0f), vec2(1.0f, 0.0f), vec2(0.0f), vec2(0.0f, 170.0f),
                                    vec2(0.5f, 0.0f));
  // The strip takes raycasts, so a tap on the banner does not fall through to the game under it.
  Paint(banner, vec4(0.96f, 0.97f, 1.0f, 1.0f), nullptr, true);
  Badge(banner, vec2(0.0f, 0.5f), vec2(110.0f, 0.0f), vec2(170.0f, 64.0f), 30);
  // The label is 220 units narrower than the strip and shifted 90 to the right, so its left edge
  // lies at 200 for any width. The badge, centred at 110 and 170 wide, ends at 195, so the two do
  // not overlap.
  bannerLabel_ = Label(Node(banner, "Text", vec2(0.0f), vec2(1.0f), vec2(90.0f, 0.0f), vec2(-220.0f, 0.0f)),
                       "Banner · mediation · 320x50", 40, kInk);
  banner->SetActive(false);
  banner_ = banner;

  // The collapsible banner: expanded first (a tall panel with a collapse tab), then a strip.
  engine::GameObject* collapsible = Node(root, "CollapsibleBanner", vec2(0.0f), vec2(1.0f, 0.0f), vec2(0.0f),
                                         vec2(0.0f, 170.0f), vec2(0.5f, 0.0f));
  Paint(collapsible, vec4(0.93f, 0.98f, 0.94f, 1.0f), nullptr, true);
  Badge(collapsible, vec2(0.0f, 1.0f), vec2(110.0f, -50.0f), vec2(170.0f, 64.0f), 30);
  collapsibleLabel_ = Label(Fill(collapsible, "Text"), "Collapsible banner", 44, kInk);
  // Centred 40 above the panel's top edge and 80 high, the tab sits just on top of the panel.
  // Being anchored to the top right corner, it moves along when the panel changes height.
  engine::GameObject* collapse = Node(collapsible, "BtnCollapse", vec2(1.0f), vec2(1.0f), vec2(-80.0f, 40.0f),
                                      vec2(120.0f, 80.0f));
  Paint(collapse, vec4(0.2f, 0.2f, 0.3f, 1.0f), "Img/UI/Pill", true);
  Label(Fill(collapse, "Text"), "v", 44);
  Bind(collapse, root, "AdOverlays.ClickCollapse");
  collapseButton_ = collapse;
  collapsible->SetActive(false);
  collapsible_ = collapsible;

  // The MREC (300x250 dp), centred; it lets taps through to the result screen around it.
  engine::GameObject* mrec = Node(root, "Mrec", vec2(0.5f), vec2(0.5f), vec2(0.0f, -40.0f), vec2(840.0f, 700.0f));
  Paint(mrec, vec4(0.92f, 0.95f, 1.0f, 0.97f));
  Badge(mrec, vec2(0.0f, 1.0f), vec2(120.0f, -50.0f), vec2(190.0f, 70.0f), 34);
  Label(Fill(mrec, "Text"), "MREC\n300 x 250", 64, kInk);
  mrec->SetActive(false);
  mrec_ = mrec;

  // A full-screen ad: it takes every touch while it is up.
  engine::GameObject* full = Fill(root, "FullScreenAd");
  Paint(full, vec4(0.05f, 0.04f, 0.12f, 1.0f), nullptr, true);
  Badge(full, vec2(0.0f, 1.0f), vec2(150.0f, -90.0f), vec2(240.0f, 84.0f), 40);
  engine::GameObject* art = Node(full, "Art", vec2(0.5f), vec2(0.5f), vec2(0.0f, 120.0f), vec2(760.0f, 760.0f));
  Paint(art, vec4(0.25f, 0.45f, 1.0f, 1.0f), "Img/UI/Circle");
  Label(Fill(art, "Text"), "Your game\nhere", 90, kWhite);
  adTitle_ = Label(Node(full, "Title", vec2(0.0f, 0.5f), vec2(1.0f, 0.5f), vec2(0.0f, -400.0f), vec2(-80.0f, 120.0f)),
                   "Interstitial", 70, kWhite);
  adCountdown_ = Label(Node(full, "Countdown", vec2(0.0f, 0.5f), vec2(1.0f, 0.5f), vec2(0.0f, -520.0f),
                            vec2(-80.0f, 90.0f)),
                       "", 50, vec4(0.8f, 0.8f, 0.95f, 1.0f));
  engine::GameObject* close = Node(full, "BtnClose", vec2(1.0f), vec2(1.0f), vec2(-110.0f, -90.0f), vec2(150.0f, 110.0f));
  Paint(close, vec4(1.0f, 1.0f, 1.0f, 0.9f), "Img/UI/Pill", true);
  closeLabel_ = Label(Fill(close, "Text"), "X", 56, kInk);
  // The button itself is kept, not just its node, because SyncFullScreen locks it during an
  // interstitial's countdown.
  closeButton_ = Bind(close, root, "AdOverlays.ClickClose");
  full->SetActive(false);
  fullScreen_ = full;

  // The consent form.
  engine::GameObject* form = Fill(root, "ConsentForm");
  // Translucent black that still takes raycasts: the game stays visible behind the form but cannot
  // be tapped.
  Paint(form, vec4(0.0f, 0.0f, 0.0f, 0.7f), nullptr, true);
  engine::GameObject* sheet = Node(form, "Sheet", vec2(0.0f), vec2(1.0f, 0.0f), vec2(0.0f), vec2(0.0f, 1150.0f),
                                   vec2(0.5f, 0.0f));
  engine::Image* sheetImage = Paint(sheet, kWhite, "Img/UI/Panel");
  // Nine-slice drawing with a 48-unit border keeps the panel's corners in shape while its middle
  // stretches to the sheet's size.
  sheetImage->type = engine::Image::Type::SLICED;
  sheetImage->border = vec4(48.0f);
  Label(Node(sheet, "Title", vec2(0.0f, 1.0f), vec2(1.0f), vec2(0.0f, -110.0f), vec2(-120.0f, 110.0f)),
        "Lumora asks for your consent", 58, kInk);
  Label(Node(sheet, "Body", vec2(0.0f, 0.5f), vec2(1.0f, 0.5f), vec2(0.0f, 150.0f), vec2(-140.0f, 420.0f)),
        "We and our partners use your data to show ads that fit you and to measure them. "
        "You can change your choice at any time in the settings.\n\n(test form)",
        40, vec4(0.3f, 0.3f, 0.4f, 1.0f), engine::TextAnchor::UPPER_LEFT);
  engine::GameObject* accept = Node(sheet, "BtnConsent", vec2(0.5f, 0.0f), vec2(0.5f, 0.0f), vec2(0.0f, 330.0f),
                                    vec2(820.0f, 150.0f));
  Paint(accept, vec4(0.1f, 0.35f, 0.95f, 1.0f), "Img/UI/Pill", true);
  Label(Fill(accept, "Text"), "Consent", 54);
  Bind(accept, root, "AdOverlays.ClickConsent");
  engine::GameObject* manage = Node(sheet, "BtnDoNotConsent", vec2(0.5f, 0.0f), vec2(0.5f, 0.0f), vec2(0.0f, 150.0f),
                                    vec2(820.0f, 150.0f));
  Paint(manage, vec4(0.9f, 0.92f, 0.98f, 1.0f), "Img/UI/Pill", true);
  Label(Fill(manage, "Text"), "Do not consent", 54, vec4(0.1f, 0.35f, 0.95f, 1.0f));
  // The same handler as the accept button: the choice itself is not passed on, and both answers
  // dismiss the form.
  Bind(manage, root, "AdOverlays.ClickConsent");
  form->SetActive(false);
  consent_ = form;
}

void AdOverlays::Update() {
  services::Services* s = Current();
  if (!s) return;
  SyncFullScreen();
  if (engine::GameObject* form = consent_.Get()) {
    const bool up = s->simulatedConsent() && s->simulatedConsent()->IsFormShowing();
    // Compared first, here and for the other panels, so SetActive is called only when the state
    // really changes.
    if (form->activeSelf() != up) form->SetActive(up);
  }
  bool mediationBanner = false, mrecUp = false;
  if (services::SimulatedMediation* m = s->simulatedMediation())
    for (const auto& [unit, format] : m->VisibleAdViews()) {
      // Several ad views can be visible at once, so the flags accumulate over the loop instead of
      // taking the last view's format.
      mediationBanner |= format == services::AdFormat::BANNER;
      mrecUp |= format == services::AdFormat::MREC;
    }
  const services::SimulatedAdNetwork::BannerState* collapsibleState =
      s->simulatedAdNetwork() ? s->simulatedAdNetwork()->VisibleBanner() : nullptr;
  // Both banners occupy the same bottom strip, so the mediation banner gives way: if both are
  // visible in the services, only the collapsible one is drawn. It returns once VisibleBanner is
  // null again.
  if (engine::GameObject* b = banner_.Get(); b && b->activeSelf() != (mediationBanner && !collapsibleState))
    b->SetActive(mediationBanner && !collapsibleState);
  if (engine::GameObject* c = collapsible_.Get()) {
    if (c->activeSelf() != (collapsibleState != nullptr)) c->SetActive(collapsibleState != nullptr);
    if (collapsibleState) {
      const bool expanded = collapsibleState->expanded;
      // The pivot is on the bottom edge, so the panel grows upward from 170 to 640 units when
      // expanded and its foot stays in place.
      c->GetComponent<engine::RectTransform>()->SetSizeDelta(vec2(0.0f, expanded ? 640.0f : 170.0f));
      if (engine::GameObject* btn = collapseButton_.Get(); btn && btn->activeSelf() != expanded) btn->SetActive(expanded);
      if (engine::Text* t = collapsibleLabel_.Get())
        t->SetText(expanded ? "Collapsible banner\n(expanded)" : "Collapsible banner · adaptive");
    }
  }
  if (engine::GameObject* m = mrec_.Get(); m && m->activeSelf() != mrecUp) m->SetActive(mrecUp);
}

void AdOverlays::SyncFullScreen() {
  services::Services* s = Current();
  if (!s) return;
  services::SimulatedMediation* m = s->simulatedMediation();
  services::SimulatedAdNetwork* n = s->simulatedAdNetwork();
  // An empty unit name means that mediation has no full-screen ad up.
  const bool mediationUp = m && !m->ShowingUnit().empty();
  const bool appOpenUp = n && n->IsAppOpenShowing();
  engine::GameObject* full = fullScreen_.Get();
  if (!full) return;
  if (full->activeSelf() != (mediationUp || appOpenUp)) full->SetActive(mediationUp || appOpenUp);
  // Past this point at least one ad is up, so the else branch below can use m unchecked: without
  // an app-open ad, mediationUp must be true, and that implies a non-null m.
  if (!mediationUp && !appOpenUp) return;
  std::string title, countdown;
  bool canClose = true;
  if (appOpenUp) {
    title = "App open ad";
    countdown = "Tap X to continue to the game";
  } else {
    const bool rewarded = m->ShowingFormat() == services::AdFormat::REWARDED;
    // Rounded up so that the countdown does not reach 0 early: 4.2 seconds left reads "5 s", and
    // 0.3 still reads "1 s".
    const int left = static_cast<int>(std::ceil(m->ShowingSecondsLeft()));
    const bool watched = m->ShowingWatchedToEnd();
    title = rewarded ? "Rewarded video" : "Interstitial";
    if (rewarded) countdown = watched ? "Reward earned! Tap X to close" : "Reward in " + std::to_string(left) + " s";
    else countdown = watched ? "Tap X to close" : "You can close the ad in " + std::to_string(left) + " s";
    // With 3 seconds left, an interstitial gives false and locks the button, while a rewarded ad
    // gives true and can be left without its reward.
    canClose = rewarded || watched;
  }
  if (engine::Text* t = adTitle_.Get()) t->SetText(title);
  if (engine::Text* t = adCountdown_.Get()) t->SetText(countdown);
  if (engine::Button* b = closeButton_.Get()) b->SetInteractable(canClose);
}

void AdOverlays::ClickClose() {
  services::Services* s = Current();
  if (!s) return;
  // The app-open ad is tested first, in the same order as SyncFullScreen, so the X closes the ad
  // whose title is on screen. The return leaves a mediation ad beneath it open for a separate
  // click.
  if (services::SimulatedAdNetwork* n = s->simulatedAdNetwork(); n && n->IsAppOpenShowing()) {
    n->CloseAppOpenAd();
    return;
  }
  if (services::SimulatedMediation* m = s->simulatedMediation(); m && !m->ShowingUnit().empty()) m->CloseShowingAd();
}

void AdOverlays::ClickConsent() {
  if (services::Services* s = Current(); s && s->simulatedConsent()) s->simulatedConsent()->DismissForm();
}

void AdOverlays::ClickCollapse() {
  if (services::Services* s = Current(); s && s->simulatedAdNetwork()) s->simulatedAdNetwork()->CollapseBanner();
}

void InstallAdOverlays() {
  // An existing overlay ends the call here, so calling again neither adds a second canvas nor
  // touches the settings below.
  if (engine::FindObjectOfType<AdOverlays>(true)) return;
  // Only the simulated services that exist at this moment are switched to closing by the player,
  // so they have to be current before the overlays are installed.
  if (services::Services* s = Current()) {
    if (s->simulatedMediation()) s->simulatedMediation()->config().closeByPlayer = true;
    if (s->simulatedAdNetwork()) s->simulatedAdNetwork()->config().closeByPlayer = true;
    if (s->simulatedConsent()) s->simulatedConsent()->config().closeByPlayer = true;
  }
  engine::GameObject* go = engine::GameObject::Create("AdOverlays");
  go->AddComponent<AdOverlays>();
  engine::DontDestroyOnLoad(go);
}

}  // namespace platform
