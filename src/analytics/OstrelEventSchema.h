#pragma once

// The schema of every analytics event, the one table the event records and
// their asset twins are generated from (OstrelEvent.h, OstrelEventAsset.h).
//
// CORVA_OSTREL_EVENTS(EVENT) lists the events as
//   EVENT(Class, "event_name", FIELDS, FillRule)
// where FIELDS(FIELD) lists the event's fields in the order of their JSON
// keys (also the alphabetical order of the property names) as
//   FIELD(Property, "json_key", Kind, Rule, Limit, Twin)
// - Kind: Text, Boolean, Int32, Int64 or Double;
// - Rule: Required or Optional (required texts refuse null and empty values,
//   optional ones ignore them);
// - Limit: the longest text in UTF-16 units that Fill accepts without a
//   warning, 0 for none;
// - Twin: Asset when the asset twin has the property, NoAsset otherwise.
// FillRule: Check (warn about missing required and over-long fields),
// CompleteFromDefaults (every unset field from OstrelDefaults), CheckWithDeviceId
// (first complete an unset device id from OstrelDefaults, then Check) or
// Skip (no Fill at all; the event always sends "{}").
//
// Adding a field or an event is a change of this table only. The bit of a
// field is its position in its event's FIELDS.

#define CORVA_OSTREL_NO_FIELDS(FIELD)

#define CORVA_OSTREL_CLIENT_INIT_FIELDS(FIELD)                                                       \
    FIELD(AdvertisingTrackingEnabled, "advertising_tracking_enabled", Boolean, Optional, 0, NoAsset) \
    FIELD(BundleId, "bundle_id", Text, Required, 0, NoAsset)                                         \
    FIELD(ClientGameVersion, "client_game_version", Text, Optional, 0, NoAsset)                      \
    FIELD(ClientModuleVersion, "client_module_version", Text, Required, 0, NoAsset)                  \
    FIELD(DeviceArchitecture, "device_architecture", Text, Optional, 0, NoAsset)                     \
    FIELD(DeviceDisplayHeight, "device_display_height", Double, Optional, 0, NoAsset)                \
    FIELD(DeviceDisplayWidth, "device_display_width", Double, Optional, 0, NoAsset)                  \
    FIELD(DeviceId, "device_id", Text, Required, 0, NoAsset)                                         \
    FIELD(DeviceLanguage, "device_language", Text, Optional, 0, NoAsset)                             \
    FIELD(DeviceName, "device_name", Text, Optional, 0, NoAsset)                                     \
    FIELD(DeviceNrCores, "device_nr_cores", Int32, Optional, 0, NoAsset)                             \
    FIELD(DeviceRam, "device_ram", Int64, Optional, 0, NoAsset)                                      \
    FIELD(DeviceType, "device_type", Text, Optional, 0, NoAsset)                                     \
    FIELD(OsVersion, "os_version", Text, Optional, 0, NoAsset)                                       \
    FIELD(Timezone, "timezone", Text, Required, 0, NoAsset)                                          \
    FIELD(VendorId, "vendor_id", Text, Optional, 0, NoAsset)

#define CORVA_OSTREL_CLIENT_INIT_EXTENDED_FIELDS(FIELD)                               \
    FIELD(NotificationId, "notification_id", Text, Optional, 256, Asset)              \
    FIELD(NotificationsEnabled, "notifications_enabled", Boolean, Optional, 0, Asset) \
    FIELD(PushToken, "push_token", Text, Optional, 256, Asset)

#define CORVA_OSTREL_EXTERNAL_ID_UPDATE_FIELDS(FIELD) \
    FIELD(Id, "id", Text, Required, 256, Asset)       \
    FIELD(Type, "type", Text, Required, 50, Asset)

#define CORVA_OSTREL_PRIVACY_POLICY_CONSENT_FIELDS(FIELD)         \
    FIELD(ClickResult, "click_result", Text, Required, 50, Asset) \
    FIELD(Context, "context", Text, Required, 256, Asset)         \
    FIELD(Step, "step", Text, Required, 50, Asset)

#define CORVA_OSTREL_PRIZE_ROAD_CLICK_FIELDS(FIELD)                       \
    FIELD(InteractionType, "interaction_type", Text, Required, 50, Asset) \
    FIELD(Placement, "placement", Text, Required, 50, Asset)              \
    FIELD(Points, "points", Int32, Required, 0, Asset)                    \
    FIELD(PrizeRoadId, "prize_road_id", Text, Required, 256, Asset)

#define CORVA_OSTREL_PROMO_CLICK_FIELDS(FIELD)                            \
    FIELD(ActionId, "action_id", Text, Optional, 50, Asset)               \
    FIELD(ActionTarget, "action_target", Text, Optional, 256, Asset)      \
    FIELD(ActionType, "action_type", Text, Optional, 50, Asset)           \
    FIELD(FamilyId, "family_id", Text, Optional, 256, Asset)              \
    FIELD(GenerationType, "generation_type", Text, Required, 50, Asset)   \
    FIELD(InteractionType, "interaction_type", Text, Required, 50, Asset) \
    FIELD(OfferId, "offer_id", Text, Required, 256, Asset)                \
    FIELD(SubFamilyId, "sub_family_id", Text, Required, 256, Asset)

#define CORVA_OSTREL_PROMO_IMPRESSION_FIELDS(FIELD)                     \
    FIELD(FamilyId, "family_id", Text, Optional, 256, Asset)            \
    FIELD(GenerationType, "generation_type", Text, Required, 50, Asset) \
    FIELD(OfferId, "offer_id", Text, Required, 256, Asset)              \
    FIELD(SubFamilyId, "sub_family_id", Text, Optional, 256, Asset)

#define CORVA_OSTREL_TUTORIAL_FUNNEL_FIELDS(FIELD) FIELD(Step, "step", Text, Required, 50, Asset)

#define CORVA_OSTREL_UA_TRACKER_FIELDS(FIELD)                \
    FIELD(AdGroup, "ad_group", Text, Optional, 256, Asset)   \
    FIELD(AdId, "ad_id", Text, Required, 256, Asset)         \
    FIELD(Campaign, "campaign", Text, Optional, 256, Asset)  \
    FIELD(DeviceId, "device_id", Text, Required, 0, NoAsset) \
    FIELD(Network, "network", Text, Required, 256, Asset)

#define CORVA_OSTREL_EVENTS(EVENT)                                                                           \
    EVENT(AppTermination, "app_termination", CORVA_OSTREL_NO_FIELDS, Skip)                                   \
    EVENT(ClientInit, "client_init", CORVA_OSTREL_CLIENT_INIT_FIELDS, CompleteFromDefaults)                  \
    EVENT(ClientInitExtended, "client_init_extended", CORVA_OSTREL_CLIENT_INIT_EXTENDED_FIELDS, Check)       \
    EVENT(ExternalIdUpdate, "external_id_update", CORVA_OSTREL_EXTERNAL_ID_UPDATE_FIELDS, Check)             \
    EVENT(PrivacyPolicyConsent, "privacy_policy_consent", CORVA_OSTREL_PRIVACY_POLICY_CONSENT_FIELDS, Check) \
    EVENT(PrizeRoadClick, "prize_road_click", CORVA_OSTREL_PRIZE_ROAD_CLICK_FIELDS, Check)                   \
    EVENT(PromoBadgeClick, "promo_badge_click", CORVA_OSTREL_PROMO_CLICK_FIELDS, Check)                      \
    EVENT(PromoNotenoughcurrencyClick, "promo_notenoughcurrency_click", CORVA_OSTREL_PROMO_CLICK_FIELDS,     \
          Check)                                                                                             \
    EVENT(PromoShopofferssectionClick, "promo_shopofferssection_click", CORVA_OSTREL_PROMO_CLICK_FIELDS,     \
          Check)                                                                                             \
    EVENT(PromoStartpagepopupClick, "promo_startpagepopup_click", CORVA_OSTREL_PROMO_CLICK_FIELDS, Check)    \
    EVENT(PromoBadgeImpression, "promo_badge_impression", CORVA_OSTREL_PROMO_IMPRESSION_FIELDS, Check)       \
    EVENT(PromoNotenoughcurrencyImpression, "promo_notenoughcurrency_impression",                            \
          CORVA_OSTREL_PROMO_IMPRESSION_FIELDS, Check)                                                       \
    EVENT(PromoShopofferssectionImpression, "promo_shopofferssection_impression",                            \
          CORVA_OSTREL_PROMO_IMPRESSION_FIELDS, Check)                                                       \
    EVENT(PromoStartpagepopupImpression, "promo_startpagepopup_impression",                                  \
          CORVA_OSTREL_PROMO_IMPRESSION_FIELDS, Check)                                                       \
    EVENT(TutorialFunnel, "tutorial_funnel", CORVA_OSTREL_TUTORIAL_FUNNEL_FIELDS, Check)                     \
    EVENT(UaTracker, "ua_tracker", CORVA_OSTREL_UA_TRACKER_FIELDS, CheckWithDeviceId)
