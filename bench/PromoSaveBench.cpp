// Cost of saving the whole promotion state (SaveAllData) of 200 offers, each
// with a trigger of every kind, beside a baseline in the same run: the same
// element trees written with libxml2's text writer (from trees parsed once
// before timing) and the same bytes handed to the persistence service under
// the same keys, inside one bulk save. The engine's own work (walking offers
// and triggers, naming types, formatting values) should stay within 1.3x of
// the baseline. Both use one in-memory persistence service, so the ratio is
// that of the record writing itself.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/storage/PromoRecords.h"
#include "promo/engine/storage/XmlPromoStorage.h"

namespace {

namespace P = Orvex::Persistence;
namespace PS = Orvex::PromoSystem;

// Both benchmarks report this many items per pass, so their rates are per offer, although the
// fixture keeps 202 records: one for each offer and two for the system.
constexpr int OfferCount = 200;

// The persistence service both sides hand their bytes to: values in memory,
// bulk saves accepted.
class BenchPersistence final : public P::IPersistenceService {
public:
    // Starting and stopping do nothing because each SetValue reaches the store at once. Bulk
    // saving therefore adds next to nothing to either side.
    void StartBulkSave() override {}
    void StopBulkSave() override {}
    void Delete(const std::string& key, const std::string& domain, P::PersistenceScope scope,
                const std::string& userId) override {
        store.Delete(key, domain, scope, userId);
    }
    void DeleteDomain(const std::string& domain, P::PersistenceScope scope,
                      const std::string& userId) override {
        store.DeleteDomain(domain, scope, userId);
    }
    P::PersistedReadStatus GetValue(const std::string& key, const std::string& domain,
                                    P::PersistenceScope scope, const std::string& userId,
                                    P::IValueReader& reader) override {
        return store.GetValue(key, domain, scope, userId, reader);
    }
    void SetValue(const std::string& key, std::shared_ptr<const P::PersistedValue> value,
                  const std::string& domain, P::PersistenceScope scope, const std::string& userId) override {
        store.SetValue(key, std::move(value), domain, scope, userId);
    }
    // Public because Fixture::Stored reads the saved bytes straight from it.
    P::VolatilePersistenceService store;
};

// Drops every record, so that log output does not enter the timing.
struct QuietLog final : Platform::ILogSink {
    void Write(const Platform::LogRecord&) override {}
};

// Fills the events hook that PromoManager::Initialize is given, without connecting to any event
// source.
struct NoEvents final : PS::EventsDelegate {
    void Register() override {}
    void Unregister() override {}
};

// Builds the JSON of a trigger that waits for one event: "A7" gives an EventsNames list holding
// just "A7". The name goes in unescaped, so it must contain no quotes or backslashes.
std::string Event(const std::string& name) {
    return R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": [")" + name + R"("]}})";
}

// The index keeps offers distinct: 7 gives offer-7, the key split-7 and the events A7 to D7, while
// PAUSE is shared by all. The split key must match the one the Fixture constructor stores, and the
// campaign id is the domain its records are read from.
std::string OfferJson(int index) {
    const std::string id = std::to_string(index);
    return R"({"offerId": "offer-)" + id + R"(", "campaignId": "Bench",
        "displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "popup"}],
        "persistenceKeyIds": ["split-)" +
           id + R"("],
        "startTriggerConfig": {"kind": "TriggerOnNestedSequencedTriggers", "triggerConfigs": [)" +
           Event("A" + id) + ", " + Event("B" + id) + R"(]},
        "wakeUpTriggerConfig": {"kind": "TriggerOnDeltaTime", "DeltaTime": 60},
        "killTriggerConfig": {"kind": "TriggerOnDate", "ActivationDates": [1800000000]},
        "interruptTriggerConfig": )" +
           Event("PAUSE") + R"(,
        "resumeTriggerConfig": {"kind": "TriggerOnRecurringDate", "recurringDates": [{"hour": 9}]},
        "badgeEndTriggerConfig": {"kind": "TriggerOnNestedAndTriggers", "triggerConfigs": [)" +
           Event("C" + id) + R"(]},
        "popupTriggerConfig": {"kind": "TriggerOnNestedOrTriggers", "triggerConfigs": [)" +
           Event("D" + id) + "]}}";
}

// One stored record: where it goes and its element tree.
struct Record {
    std::string key;
    std::string domain;
    // Owned by the Fixture that lists the record, not by the Record itself. Copies share the
    // pointer, so freeing it in a Record destructor would free it twice.
    xmlDocPtr tree = nullptr;
};

// The loaded engine and the records SaveAllData writes, parsed once.
class Fixture {
public:
    // Installs the log sink, clock, persistence and storage before PromoManager::Initialize, so
    // that loading and saving already go through them. It then loads the offers, saves once and
    // turns that save into the baseline's input.
    Fixture() {
        Platform::Log::SetSink(&quiet);
        Platform::WallClock::SetCurrent(&clock);
        P::PersistenceService::SetImplementation(&persistence);
        PS::PromoSystem::Instance().SetStorage(&storage);
        PS::PromoDelegates hooks;
        hooks.EventsDelegate = std::make_shared<NoEvents>();
        PS::PromoManager::Initialize(std::move(hooks));
        std::vector<std::shared_ptr<PS::OfferConfig>> configs;
        // Each offer gets its split entry before LoadCampaign runs, with values alternating
        // between 0 for even and 1 for odd indexes.
        for (int i = 0; i < OfferCount; ++i) {
            configs.push_back(
                PS::CampaignContent::ReadOfferConfig(OfferJson(i), "Offer" + std::to_string(i)));
            (void)PS::PromoSystem::Instance().DataAccessPersistenceManager().StoreDataAccessPersistenceInfo(
                "split-" + std::to_string(i), {"RESET"}, PS::DataAccessValue(std::int32_t{i % 2}));
        }
        PS::PromoManager::LoadCampaign(configs);
        PS::PromoManager::UpdateCurrentTimestamp();

        // This save must come before the Add calls, which read the stored records back and parse
        // them.
        PS::PromoManager::SaveAllData();
        for (const auto& offer : PS::PromoSystem::Instance().Offers())
            Add(offer->Config()->OfferId(), "Bench");
        // These two records belong to the system as a whole and lie in their own domain, apart
        // from the offers.
        Add("Timestamp", "PromoSystem");
        Add("PersistenceInfo", "PromoSystem");
        for (const Record& record : records) {
            // The comparison is only fair if both sides produce the same bytes. A difference ends
            // the program here, before any time is reported, so a change to the record format must
            // be matched in WriteElement.
            if (Plain(record) != Stored(record)) {
                std::fprintf(stderr, "the baseline does not write the same bytes for %s\n",
                             record.key.c_str());
                std::abort();
            }
        }
    }
    ~Fixture() {
        for (Record& record : records) xmlFreeDoc(record.tree);
    }

    // The record as SaveAllData stored it.
    std::vector<std::uint8_t> Stored(const Record& record) {
        return persistence.store.Get<P::ValueBytes>(record.key, record.domain, P::PersistenceScope::User);
    }

    // The baseline's bytes of one record.
    static std::vector<std::uint8_t> Plain(const Record& record) {
        // The buffer stays the caller's: freeing the writer does not free it. The writer is
        // finished and freed first, then the bytes are copied, and only then may the buffer go,
        // since content points into it.
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
        xmlTextWriterSetIndent(writer, 1);
        xmlTextWriterSetIndentString(writer, BAD_CAST "  ");
        xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr);
        WriteElement(writer, xmlDocGetRootElement(record.tree), true);
        xmlTextWriterEndDocument(writer);
        xmlFreeTextWriter(writer);
        const xmlChar* content = xmlBufferContent(buffer);
        std::vector<std::uint8_t> bytes(content, content + xmlBufferLength(buffer));
        xmlBufferFree(buffer);
        return bytes;
    }

    std::vector<Record> records;

private:
    void Add(const std::string& key, const std::string& domain) {
        Record record{key, domain, nullptr};
        const std::vector<std::uint8_t> bytes = Stored(record);
        // Dropping blank nodes removes the indentation of the stored text. The writer indents by
        // itself, so keeping them would add that white space a second time and break the byte
        // comparison.
        record.tree =
            xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                          nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        records.push_back(record);
    }

    // Writes one element and, by recursion, all below it. Attributes have to come before the first
    // child, because the writer closes the start tag as soon as content follows.
    static void WriteElement(xmlTextWriterPtr writer, const xmlNode* node, bool root) {
        xmlTextWriterStartElement(writer, node->name);
        // Namespace declarations are written for the root only; one on an inner element would be
        // left out, and the constructor's comparison would catch it.
        if (root) {
            for (const xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
                // A declaration without a prefix is the default namespace and becomes plain xmlns;
                // a prefix i gives xmlns:i.
                const std::string name =
                    ns->prefix ? "xmlns:" + std::string(reinterpret_cast<const char*>(ns->prefix))
                               : std::string("xmlns");
                xmlTextWriterWriteAttribute(writer, BAD_CAST name.c_str(), ns->href);
            }
        }
        for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            // libxml2 keeps an attribute's prefix apart from its name, so it is put back here: a
            // parsed name nil is written as i:nil. Every attribute gets this prefix, whatever it
            // had in the source.
            const std::string name = "i:" + std::string(reinterpret_cast<const char*>(attribute->name));
            xmlTextWriterWriteAttribute(writer, BAD_CAST name.c_str(), attribute->children->content);
        }
        // Elements and text are kept in document order; other node kinds, such as comments, are
        // skipped.
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                WriteElement(writer, child, false);
            } else if (child->type == XML_TEXT_NODE) {
                // The tree holds decoded text, and this call escapes it again, so a plain & is
                // written as &amp;.
                xmlTextWriterWriteString(writer, child->content);
            }
        }
        xmlTextWriterEndElement(writer);
    }

    // The constructor hands the addresses of these four members to global holders, and the
    // destructor does not take them back. The Fixture must therefore outlive every use of the
    // promotion system.
    QuietLog quiet;
    Platform::ManualWallClock clock;
    BenchPersistence persistence;
    PS::XmlPromoStorage storage;
};

// Built on the first call and shared by both benchmarks until the program ends, so they work on
// the same offers and the same store.
Fixture& Loaded() {
    static Fixture fixture;
    return fixture;
}

void BM_SaveAllData(benchmark::State& state) {
    // Called outside the loop so that loading the offers is not timed, even when this benchmark is
    // the first to need them.
    Loaded();
    for (auto _ : state) PS::PromoManager::SaveAllData();
    state.SetItemsProcessed(state.iterations() * OfferCount);
}
BENCHMARK(BM_SaveAllData)->Unit(benchmark::kMillisecond);

void BM_PlainXmlWriter(benchmark::State& state) {
    Fixture& fixture = Loaded();
    for (auto _ : state) {
        P::PersistenceService::StartBulkSave();
        for (const Record& record : fixture.records) {
            // The keys are those SaveAllData uses, so each pass replaces existing values and the
            // store does not grow.
            P::PersistenceService::Set(record.key, Fixture::Plain(record), record.domain,
                                       P::PersistenceScope::User, "");
        }
        P::PersistenceService::StopBulkSave();
    }
    state.SetItemsProcessed(state.iterations() * OfferCount);
}
BENCHMARK(BM_PlainXmlWriter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
