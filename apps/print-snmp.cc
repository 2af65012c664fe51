// SNMP versions 1, 2c and 3, decoded with a small BER reader of its own;
// object identifiers are named from a built-in tree of MIB names.
#include <inttypes.h>
#include <string.h>

#include "interface.h"

// Kinds of decoded element.
enum {
    BE_NULL = 1, BE_OCTET = 2, BE_OID = 3, BE_INT = 4, BE_UNS = 5, BE_STR = 6, BE_SEQ = 7,
    BE_INETADDR = 8, BE_PDU = 9, BE_UNS64 = 10, BE_NOSUCHOBJECT = 128, BE_NOSUCHINST = 129,
    BE_ENDOFMIBVIEW = 130, BE_ANY = 255,
};

struct be {
    uint32_t asnlen;
    union {
        const u_char *raw;
        int32_t integer;
        uint32_t uns;
        const u_char *str;
        struct {
            uint32_t high, low;
        } uns64;
    } data;
    const u_char *contents;  // where the contents start
    u_short id;
    u_char form, class_, type;
};

static const char *const Universal[] = {
    "U-0",  "Boolean", "Integer", "Bitstring", "String", "Null", "ObjID",    "ObjectDes", "U-8",
    "U-9",  "U-10",    "U-11",    "U-12",      "U-13",   "U-14", "U-15",     "Sequence",  "Set",
};
static const char *const Application[] = {
    "IpAddress", "Counter", "Gauge", "TimeTicks", "Opaque", "C-5", "Counter64",
};
static const char *const Context[] = {
    "GetRequest", "GetNextRequest", "GetResponse", "SetRequest", "Trap",
    "GetBulk",    "Inform",         "V2Trap",      "Report",
};
static const char *const Private[] = {
    "P-0",
};
static const char *const Exceptions[] = {
    "noSuchObject", "noSuchInstance", "endOfMibView",
};

#define NAMES(t) t, (int)(sizeof(t) / sizeof((t)[0]))
static const struct {
    const char *name;
    const char *const *Id;
    int numIDs;
} Class[] = {
    {"Universal", NAMES(Universal)},
    {"Application", NAMES(Application)},
    {"Context", NAMES(Context)},
    {"Private", NAMES(Private)},
    {"Exceptions", NAMES(Exceptions)},
};
enum { UNIVERSAL = 0, APPLICATION = 1, CONTEXT = 2, PRIVATE = 3, EXCEPTIONS = 4 };

static const char *const Form[] = {
    "Primitive",
    "Constructed",
};

// The MIB name tree, one node a row: parent row, sub-identifier, name.
struct mib_row {
    int16_t parent;
    uint8_t oid;
    const char *desc;
};
static const struct mib_row mib_rows[] = {
    {-1, 1, "iso"},  // 1
    {0, 3, "org"},  // 1.3
    {1, 6, "dod"},  // 1.3.6
    {2, 1, "internet"},  // 1.3.6.1
    {3, 1, "directory"},  // 1.3.6.1.1
    {3, 2, "mgmt"},  // 1.3.6.1.2
    {3, 3, "experimental"},  // 1.3.6.1.3
    {3, 4, "private"},  // 1.3.6.1.4
    {3, 5, "security"},  // 1.3.6.1.5
    {3, 6, "snmpV2"},  // 1.3.6.1.6
    {5, 1, "mib"},  // 1.3.6.1.2.1
    {10, 1, "system"},  // 1.3.6.1.2.1.1
    {10, 2, "interfaces"},  // 1.3.6.1.2.1.2
    {10, 3, "at"},  // 1.3.6.1.2.1.3
    {10, 4, "ip"},  // 1.3.6.1.2.1.4
    {10, 5, "icmp"},  // 1.3.6.1.2.1.5
    {10, 6, "tcp"},  // 1.3.6.1.2.1.6
    {10, 7, "udp"},  // 1.3.6.1.2.1.7
    {10, 8, "egp"},  // 1.3.6.1.2.1.8
    {10, 10, "transmission"},  // 1.3.6.1.2.1.10
    {10, 11, "snmp"},  // 1.3.6.1.2.1.11
    {11, 1, "sysDescr"},  // 1.3.6.1.2.1.1.1
    {11, 2, "sysObjectID"},  // 1.3.6.1.2.1.1.2
    {11, 3, "sysUpTime"},  // 1.3.6.1.2.1.1.3
    {11, 4, "sysContact"},  // 1.3.6.1.2.1.1.4
    {11, 5, "sysName"},  // 1.3.6.1.2.1.1.5
    {11, 6, "sysLocation"},  // 1.3.6.1.2.1.1.6
    {11, 7, "sysServices"},  // 1.3.6.1.2.1.1.7
    {12, 1, "ifNumber"},  // 1.3.6.1.2.1.2.1
    {12, 2, "ifTable"},  // 1.3.6.1.2.1.2.2
    {29, 1, "ifEntry"},  // 1.3.6.1.2.1.2.2.1
    {30, 1, "ifIndex"},  // 1.3.6.1.2.1.2.2.1.1
    {30, 2, "ifDescr"},  // 1.3.6.1.2.1.2.2.1.2
    {30, 3, "ifType"},  // 1.3.6.1.2.1.2.2.1.3
    {30, 4, "ifMtu"},  // 1.3.6.1.2.1.2.2.1.4
    {30, 5, "ifSpeed"},  // 1.3.6.1.2.1.2.2.1.5
    {30, 6, "ifPhysAddress"},  // 1.3.6.1.2.1.2.2.1.6
    {30, 7, "ifAdminStatus"},  // 1.3.6.1.2.1.2.2.1.7
    {30, 8, "ifOperStatus"},  // 1.3.6.1.2.1.2.2.1.8
    {30, 9, "ifLastChange"},  // 1.3.6.1.2.1.2.2.1.9
    {30, 10, "ifInOctets"},  // 1.3.6.1.2.1.2.2.1.10
    {30, 11, "ifInUcastPkts"},  // 1.3.6.1.2.1.2.2.1.11
    {30, 12, "ifInNUcastPkts"},  // 1.3.6.1.2.1.2.2.1.12
    {30, 13, "ifInDiscards"},  // 1.3.6.1.2.1.2.2.1.13
    {30, 14, "ifInErrors"},  // 1.3.6.1.2.1.2.2.1.14
    {30, 15, "ifInUnknownProtos"},  // 1.3.6.1.2.1.2.2.1.15
    {30, 16, "ifOutOctets"},  // 1.3.6.1.2.1.2.2.1.16
    {30, 17, "ifOutUcastPkts"},  // 1.3.6.1.2.1.2.2.1.17
    {30, 18, "ifOutNUcastPkts"},  // 1.3.6.1.2.1.2.2.1.18
    {30, 19, "ifOutDiscards"},  // 1.3.6.1.2.1.2.2.1.19
    {30, 20, "ifOutErrors"},  // 1.3.6.1.2.1.2.2.1.20
    {30, 21, "ifOutQLen"},  // 1.3.6.1.2.1.2.2.1.21
    {30, 22, "ifSpecific"},  // 1.3.6.1.2.1.2.2.1.22
    {13, 1, "atTable"},  // 1.3.6.1.2.1.3.1
    {53, 1, "atEntry"},  // 1.3.6.1.2.1.3.1.1
    {54, 1, "atIfIndex"},  // 1.3.6.1.2.1.3.1.1.1
    {54, 2, "atPhysAddress"},  // 1.3.6.1.2.1.3.1.1.2
    {54, 3, "atNetAddress"},  // 1.3.6.1.2.1.3.1.1.3
    {14, 1, "ipForwarding"},  // 1.3.6.1.2.1.4.1
    {14, 2, "ipDefaultTTL"},  // 1.3.6.1.2.1.4.2
    {14, 3, "ipInReceives"},  // 1.3.6.1.2.1.4.3
    {14, 4, "ipInHdrErrors"},  // 1.3.6.1.2.1.4.4
    {14, 5, "ipInAddrErrors"},  // 1.3.6.1.2.1.4.5
    {14, 6, "ipForwDatagrams"},  // 1.3.6.1.2.1.4.6
    {14, 7, "ipInUnknownProtos"},  // 1.3.6.1.2.1.4.7
    {14, 8, "ipInDiscards"},  // 1.3.6.1.2.1.4.8
    {14, 9, "ipInDelivers"},  // 1.3.6.1.2.1.4.9
    {14, 10, "ipOutRequests"},  // 1.3.6.1.2.1.4.10
    {14, 11, "ipOutDiscards"},  // 1.3.6.1.2.1.4.11
    {14, 12, "ipOutNoRoutes"},  // 1.3.6.1.2.1.4.12
    {14, 13, "ipReasmTimeout"},  // 1.3.6.1.2.1.4.13
    {14, 14, "ipReasmReqds"},  // 1.3.6.1.2.1.4.14
    {14, 15, "ipReasmOKs"},  // 1.3.6.1.2.1.4.15
    {14, 16, "ipReasmFails"},  // 1.3.6.1.2.1.4.16
    {14, 17, "ipFragOKs"},  // 1.3.6.1.2.1.4.17
    {14, 18, "ipFragFails"},  // 1.3.6.1.2.1.4.18
    {14, 19, "ipFragCreates"},  // 1.3.6.1.2.1.4.19
    {14, 20, "ipAddrTable"},  // 1.3.6.1.2.1.4.20
    {14, 21, "ipRoutingTable"},  // 1.3.6.1.2.1.4.21
    {14, 22, "ipNetToMediaTable"},  // 1.3.6.1.2.1.4.22
    {77, 1, "ipAddrEntry"},  // 1.3.6.1.2.1.4.20.1
    {80, 1, "ipAdEntAddr"},  // 1.3.6.1.2.1.4.20.1.1
    {80, 2, "ipAdEntIfIndex"},  // 1.3.6.1.2.1.4.20.1.2
    {80, 3, "ipAdEntNetMask"},  // 1.3.6.1.2.1.4.20.1.3
    {80, 4, "ipAdEntBcastAddr"},  // 1.3.6.1.2.1.4.20.1.4
    {80, 5, "ipAdEntReasmMaxSize"},  // 1.3.6.1.2.1.4.20.1.5
    {78, 1, "ipRouteEntry"},  // 1.3.6.1.2.1.4.21.1
    {86, 1, "ipRouteDest"},  // 1.3.6.1.2.1.4.21.1.1
    {86, 2, "ipRouteIfIndex"},  // 1.3.6.1.2.1.4.21.1.2
    {86, 3, "ipRouteMetric1"},  // 1.3.6.1.2.1.4.21.1.3
    {86, 4, "ipRouteMetric2"},  // 1.3.6.1.2.1.4.21.1.4
    {86, 5, "ipRouteMetric3"},  // 1.3.6.1.2.1.4.21.1.5
    {86, 6, "ipRouteMetric4"},  // 1.3.6.1.2.1.4.21.1.6
    {86, 7, "ipRouteNextHop"},  // 1.3.6.1.2.1.4.21.1.7
    {86, 8, "ipRouteType"},  // 1.3.6.1.2.1.4.21.1.8
    {86, 9, "ipRouteProto"},  // 1.3.6.1.2.1.4.21.1.9
    {86, 10, "ipRouteAge"},  // 1.3.6.1.2.1.4.21.1.10
    {86, 11, "ipRouteMask"},  // 1.3.6.1.2.1.4.21.1.11
    {79, 1, "ipNetToMediaEntry"},  // 1.3.6.1.2.1.4.22.1
    {98, 1, "ipNetToMediaIfIndex"},  // 1.3.6.1.2.1.4.22.1.1
    {98, 2, "ipNetToMediaPhysAddress"},  // 1.3.6.1.2.1.4.22.1.2
    {98, 3, "ipNetToMediaNetAddress"},  // 1.3.6.1.2.1.4.22.1.3
    {98, 4, "ipNetToMediaType"},  // 1.3.6.1.2.1.4.22.1.4
    {15, 1, "icmpInMsgs"},  // 1.3.6.1.2.1.5.1
    {15, 2, "icmpInErrors"},  // 1.3.6.1.2.1.5.2
    {15, 3, "icmpInDestUnreachs"},  // 1.3.6.1.2.1.5.3
    {15, 4, "icmpInTimeExcds"},  // 1.3.6.1.2.1.5.4
    {15, 5, "icmpInParmProbs"},  // 1.3.6.1.2.1.5.5
    {15, 6, "icmpInSrcQuenchs"},  // 1.3.6.1.2.1.5.6
    {15, 7, "icmpInRedirects"},  // 1.3.6.1.2.1.5.7
    {15, 8, "icmpInEchos"},  // 1.3.6.1.2.1.5.8
    {15, 9, "icmpInEchoReps"},  // 1.3.6.1.2.1.5.9
    {15, 10, "icmpInTimestamps"},  // 1.3.6.1.2.1.5.10
    {15, 11, "icmpInTimestampReps"},  // 1.3.6.1.2.1.5.11
    {15, 12, "icmpInAddrMasks"},  // 1.3.6.1.2.1.5.12
    {15, 13, "icmpInAddrMaskReps"},  // 1.3.6.1.2.1.5.13
    {15, 14, "icmpOutMsgs"},  // 1.3.6.1.2.1.5.14
    {15, 15, "icmpOutErrors"},  // 1.3.6.1.2.1.5.15
    {15, 16, "icmpOutDestUnreachs"},  // 1.3.6.1.2.1.5.16
    {15, 17, "icmpOutTimeExcds"},  // 1.3.6.1.2.1.5.17
    {15, 18, "icmpOutParmProbs"},  // 1.3.6.1.2.1.5.18
    {15, 19, "icmpOutSrcQuenchs"},  // 1.3.6.1.2.1.5.19
    {15, 20, "icmpOutRedirects"},  // 1.3.6.1.2.1.5.20
    {15, 21, "icmpOutEchos"},  // 1.3.6.1.2.1.5.21
    {15, 22, "icmpOutEchoReps"},  // 1.3.6.1.2.1.5.22
    {15, 23, "icmpOutTimestamps"},  // 1.3.6.1.2.1.5.23
    {15, 24, "icmpOutTimestampReps"},  // 1.3.6.1.2.1.5.24
    {15, 25, "icmpOutAddrMasks"},  // 1.3.6.1.2.1.5.25
    {15, 26, "icmpOutAddrMaskReps"},  // 1.3.6.1.2.1.5.26
    {16, 1, "tcpRtoAlgorithm"},  // 1.3.6.1.2.1.6.1
    {16, 2, "tcpRtoMin"},  // 1.3.6.1.2.1.6.2
    {16, 3, "tcpRtoMax"},  // 1.3.6.1.2.1.6.3
    {16, 4, "tcpMaxConn"},  // 1.3.6.1.2.1.6.4
    {16, 5, "tcpActiveOpens"},  // 1.3.6.1.2.1.6.5
    {16, 6, "tcpPassiveOpens"},  // 1.3.6.1.2.1.6.6
    {16, 7, "tcpAttemptFails"},  // 1.3.6.1.2.1.6.7
    {16, 8, "tcpEstabResets"},  // 1.3.6.1.2.1.6.8
    {16, 9, "tcpCurrEstab"},  // 1.3.6.1.2.1.6.9
    {16, 10, "tcpInSegs"},  // 1.3.6.1.2.1.6.10
    {16, 11, "tcpOutSegs"},  // 1.3.6.1.2.1.6.11
    {16, 12, "tcpRetransSegs"},  // 1.3.6.1.2.1.6.12
    {16, 13, "tcpConnTable"},  // 1.3.6.1.2.1.6.13
    {16, 14, "tcpInErrs"},  // 1.3.6.1.2.1.6.14
    {16, 15, "tcpOutRsts"},  // 1.3.6.1.2.1.6.15
    {141, 1, "tcpConnEntry"},  // 1.3.6.1.2.1.6.13.1
    {144, 1, "tcpConnState"},  // 1.3.6.1.2.1.6.13.1.1
    {144, 2, "tcpConnLocalAddress"},  // 1.3.6.1.2.1.6.13.1.2
    {144, 3, "tcpConnLocalPort"},  // 1.3.6.1.2.1.6.13.1.3
    {144, 4, "tcpConnRemAddress"},  // 1.3.6.1.2.1.6.13.1.4
    {144, 5, "tcpConnRemPort"},  // 1.3.6.1.2.1.6.13.1.5
    {17, 1, "udpInDatagrams"},  // 1.3.6.1.2.1.7.1
    {17, 2, "udpNoPorts"},  // 1.3.6.1.2.1.7.2
    {17, 3, "udpInErrors"},  // 1.3.6.1.2.1.7.3
    {17, 4, "udpOutDatagrams"},  // 1.3.6.1.2.1.7.4
    {17, 5, "udpTable"},  // 1.3.6.1.2.1.7.5
    {154, 1, "udpEntry"},  // 1.3.6.1.2.1.7.5.1
    {155, 1, "udpLocalAddress"},  // 1.3.6.1.2.1.7.5.1.1
    {155, 2, "udpLocalPort"},  // 1.3.6.1.2.1.7.5.1.2
    {18, 1, "egpInMsgs"},  // 1.3.6.1.2.1.8.1
    {18, 2, "egpInErrors"},  // 1.3.6.1.2.1.8.2
    {18, 3, "egpOutMsgs"},  // 1.3.6.1.2.1.8.3
    {18, 4, "egpOutErrors"},  // 1.3.6.1.2.1.8.4
    {18, 5, "egpNeighTable"},  // 1.3.6.1.2.1.8.5
    {18, 6, "egpAs"},  // 1.3.6.1.2.1.8.6
    {162, 1, "egpNeighEntry"},  // 1.3.6.1.2.1.8.5.1
    {164, 1, "egpNeighState"},  // 1.3.6.1.2.1.8.5.1.1
    {164, 2, "egpNeighAddr"},  // 1.3.6.1.2.1.8.5.1.2
    {164, 3, "egpNeighAs"},  // 1.3.6.1.2.1.8.5.1.3
    {164, 4, "egpNeighInMsgs"},  // 1.3.6.1.2.1.8.5.1.4
    {164, 5, "egpNeighInErrs"},  // 1.3.6.1.2.1.8.5.1.5
    {164, 6, "egpNeighOutMsgs"},  // 1.3.6.1.2.1.8.5.1.6
    {164, 7, "egpNeighOutErrs"},  // 1.3.6.1.2.1.8.5.1.7
    {164, 8, "egpNeighInErrMsgs"},  // 1.3.6.1.2.1.8.5.1.8
    {164, 9, "egpNeighOutErrMsgs"},  // 1.3.6.1.2.1.8.5.1.9
    {164, 10, "egpNeighStateUps"},  // 1.3.6.1.2.1.8.5.1.10
    {164, 11, "egpNeighStateDowns"},  // 1.3.6.1.2.1.8.5.1.11
    {164, 12, "egpNeighIntervalHello"},  // 1.3.6.1.2.1.8.5.1.12
    {164, 13, "egpNeighIntervalPoll"},  // 1.3.6.1.2.1.8.5.1.13
    {164, 14, "egpNeighMode"},  // 1.3.6.1.2.1.8.5.1.14
    {164, 15, "egpNeighEventTrigger"},  // 1.3.6.1.2.1.8.5.1.15
    {20, 1, "snmpInPkts"},  // 1.3.6.1.2.1.11.1
    {20, 2, "snmpOutPkts"},  // 1.3.6.1.2.1.11.2
    {20, 3, "snmpInBadVersions"},  // 1.3.6.1.2.1.11.3
    {20, 4, "snmpInBadCommunityNames"},  // 1.3.6.1.2.1.11.4
    {20, 5, "snmpInBadCommunityUses"},  // 1.3.6.1.2.1.11.5
    {20, 6, "snmpInASNParseErrs"},  // 1.3.6.1.2.1.11.6
    {20, 7, "snmpInBadTypes"},  // 1.3.6.1.2.1.11.7
    {20, 8, "snmpInTooBigs"},  // 1.3.6.1.2.1.11.8
    {20, 9, "snmpInNoSuchNames"},  // 1.3.6.1.2.1.11.9
    {20, 10, "snmpInBadValues"},  // 1.3.6.1.2.1.11.10
    {20, 11, "snmpInReadOnlys"},  // 1.3.6.1.2.1.11.11
    {20, 12, "snmpInGenErrs"},  // 1.3.6.1.2.1.11.12
    {20, 13, "snmpInTotalReqVars"},  // 1.3.6.1.2.1.11.13
    {20, 14, "snmpInTotalSetVars"},  // 1.3.6.1.2.1.11.14
    {20, 15, "snmpInGetRequests"},  // 1.3.6.1.2.1.11.15
    {20, 16, "snmpInGetNexts"},  // 1.3.6.1.2.1.11.16
    {20, 17, "snmpInSetRequests"},  // 1.3.6.1.2.1.11.17
    {20, 18, "snmpInGetResponses"},  // 1.3.6.1.2.1.11.18
    {20, 19, "snmpInTraps"},  // 1.3.6.1.2.1.11.19
    {20, 20, "snmpOutTooBigs"},  // 1.3.6.1.2.1.11.20
    {20, 21, "snmpOutNoSuchNames"},  // 1.3.6.1.2.1.11.21
    {20, 22, "snmpOutBadValues"},  // 1.3.6.1.2.1.11.22
    {20, 23, "snmpOutReadOnlys"},  // 1.3.6.1.2.1.11.23
    {20, 24, "snmpOutGenErrs"},  // 1.3.6.1.2.1.11.24
    {20, 25, "snmpOutGetRequests"},  // 1.3.6.1.2.1.11.25
    {20, 26, "snmpOutGetNexts"},  // 1.3.6.1.2.1.11.26
    {20, 27, "snmpOutSetRequests"},  // 1.3.6.1.2.1.11.27
    {20, 28, "snmpOutGetResponses"},  // 1.3.6.1.2.1.11.28
    {20, 29, "snmpOutTraps"},  // 1.3.6.1.2.1.11.29
    {20, 30, "snmpEnableAuthTraps"},  // 1.3.6.1.2.1.11.30
    {7, 1, "enterprises"},  // 1.3.6.1.4.1
    {210, 1, "proteon"},  // 1.3.6.1.4.1.1
    {210, 2, "ibm"},  // 1.3.6.1.4.1.2
    {210, 3, "cmu"},  // 1.3.6.1.4.1.3
    {210, 4, "unix"},  // 1.3.6.1.4.1.4
    {210, 5, "acc"},  // 1.3.6.1.4.1.5
    {210, 6, "twg"},  // 1.3.6.1.4.1.6
    {210, 7, "cayman"},  // 1.3.6.1.4.1.7
    {210, 8, "nysernet"},  // 1.3.6.1.4.1.8
    {210, 9, "cisco"},  // 1.3.6.1.4.1.9
    {210, 10, "nsc"},  // 1.3.6.1.4.1.10
    {210, 11, "hp"},  // 1.3.6.1.4.1.11
    {210, 12, "epilogue"},  // 1.3.6.1.4.1.12
    {210, 13, "utennessee"},  // 1.3.6.1.4.1.13
    {210, 14, "bbn"},  // 1.3.6.1.4.1.14
    {210, 15, "xylogics"},  // 1.3.6.1.4.1.15
    {210, 16, "unisys"},  // 1.3.6.1.4.1.16
    {210, 17, "canstar"},  // 1.3.6.1.4.1.17
    {210, 18, "wellfleet"},  // 1.3.6.1.4.1.18
    {210, 19, "trw"},  // 1.3.6.1.4.1.19
    {210, 20, "mit"},  // 1.3.6.1.4.1.20
    {210, 21, "eon"},  // 1.3.6.1.4.1.21
    {210, 22, "spartacus"},  // 1.3.6.1.4.1.22
    {210, 23, "excelan"},  // 1.3.6.1.4.1.23
    {210, 24, "spider"},  // 1.3.6.1.4.1.24
    {210, 25, "nsfnet"},  // 1.3.6.1.4.1.25
    {210, 26, "sytek"},  // 1.3.6.1.4.1.26
    {210, 27, "intergraph"},  // 1.3.6.1.4.1.27
    {210, 28, "interlan"},  // 1.3.6.1.4.1.28
    {210, 29, "vitalink"},  // 1.3.6.1.4.1.29
    {210, 30, "ulana"},  // 1.3.6.1.4.1.30
    {210, 31, "nswc"},  // 1.3.6.1.4.1.31
    {210, 32, "santacruzoperation"},  // 1.3.6.1.4.1.32
    {210, 33, "xyplex"},  // 1.3.6.1.4.1.33
    {210, 34, "cray"},  // 1.3.6.1.4.1.34
    {210, 35, "bellnorthernresearch"},  // 1.3.6.1.4.1.35
    {210, 36, "dec"},  // 1.3.6.1.4.1.36
    {210, 37, "touch"},  // 1.3.6.1.4.1.37
    {210, 38, "networkresearchcorp"},  // 1.3.6.1.4.1.38
    {210, 39, "baylor"},  // 1.3.6.1.4.1.39
    {210, 40, "nmfeccllnl"},  // 1.3.6.1.4.1.40
    {210, 41, "sri"},  // 1.3.6.1.4.1.41
    {210, 42, "sun"},  // 1.3.6.1.4.1.42
    {210, 43, "3com"},  // 1.3.6.1.4.1.43
    {210, 44, "cmc"},  // 1.3.6.1.4.1.44
    {210, 45, "synoptics"},  // 1.3.6.1.4.1.45
    {210, 46, "cheyenne"},  // 1.3.6.1.4.1.46
    {210, 47, "prime"},  // 1.3.6.1.4.1.47
    {210, 48, "mcnc"},  // 1.3.6.1.4.1.48
    {210, 49, "chipcom"},  // 1.3.6.1.4.1.49
    {210, 50, "opticaldatasystems"},  // 1.3.6.1.4.1.50
    {210, 51, "gated"},  // 1.3.6.1.4.1.51
    {210, 52, "cabletron"},  // 1.3.6.1.4.1.52
    {210, 53, "apollo"},  // 1.3.6.1.4.1.53
    {210, 54, "desktalksystems"},  // 1.3.6.1.4.1.54
    {210, 55, "ssds"},  // 1.3.6.1.4.1.55
    {210, 56, "castlerock"},  // 1.3.6.1.4.1.56
    {210, 57, "mips"},  // 1.3.6.1.4.1.57
    {210, 58, "tgv"},  // 1.3.6.1.4.1.58
    {210, 59, "silicongraphics"},  // 1.3.6.1.4.1.59
    {210, 60, "ubc"},  // 1.3.6.1.4.1.60
    {210, 61, "merit"},  // 1.3.6.1.4.1.61
    {210, 62, "fibercom"},  // 1.3.6.1.4.1.62
    {210, 63, "apple"},  // 1.3.6.1.4.1.63
    {210, 64, "gandalf"},  // 1.3.6.1.4.1.64
    {210, 65, "dartmouth"},  // 1.3.6.1.4.1.65
    {210, 66, "davidsystems"},  // 1.3.6.1.4.1.66
    {210, 67, "reuter"},  // 1.3.6.1.4.1.67
    {210, 68, "cornell"},  // 1.3.6.1.4.1.68
    {210, 69, "tmac"},  // 1.3.6.1.4.1.69
    {210, 70, "locus"},  // 1.3.6.1.4.1.70
    {210, 71, "nasa"},  // 1.3.6.1.4.1.71
    {210, 72, "retix"},  // 1.3.6.1.4.1.72
    {210, 73, "boeing"},  // 1.3.6.1.4.1.73
    {210, 74, "att"},  // 1.3.6.1.4.1.74
    {210, 75, "ungermannbass"},  // 1.3.6.1.4.1.75
    {210, 76, "digitalanalysis"},  // 1.3.6.1.4.1.76
    {210, 77, "hplanman"},  // 1.3.6.1.4.1.77
    {210, 78, "netlabs"},  // 1.3.6.1.4.1.78
    {210, 79, "icl"},  // 1.3.6.1.4.1.79
    {210, 80, "auspex"},  // 1.3.6.1.4.1.80
    {210, 81, "lannet"},  // 1.3.6.1.4.1.81
    {210, 82, "ncd"},  // 1.3.6.1.4.1.82
    {210, 83, "raycom"},  // 1.3.6.1.4.1.83
    {210, 84, "pirellifocom"},  // 1.3.6.1.4.1.84
    {210, 85, "datability"},  // 1.3.6.1.4.1.85
    {210, 86, "networkappltech"},  // 1.3.6.1.4.1.86
    {210, 87, "link"},  // 1.3.6.1.4.1.87
    {210, 88, "nyu"},  // 1.3.6.1.4.1.88
    {210, 89, "rnd"},  // 1.3.6.1.4.1.89
    {210, 90, "intercon"},  // 1.3.6.1.4.1.90
    {210, 91, "learningtree"},  // 1.3.6.1.4.1.91
    {210, 92, "webstercomputer"},  // 1.3.6.1.4.1.92
    {210, 93, "frontier"},  // 1.3.6.1.4.1.93
    {210, 94, "nokia"},  // 1.3.6.1.4.1.94
    {210, 95, "allenbradley"},  // 1.3.6.1.4.1.95
    {210, 96, "cern"},  // 1.3.6.1.4.1.96
    {210, 97, "sigma"},  // 1.3.6.1.4.1.97
    {210, 98, "emergingtech"},  // 1.3.6.1.4.1.98
    {210, 99, "snmpresearch"},  // 1.3.6.1.4.1.99
    {210, 100, "ohiostate"},  // 1.3.6.1.4.1.100
    {210, 101, "ultra"},  // 1.3.6.1.4.1.101
    {210, 136, "ccur"},  // 1.3.6.1.4.1.136
    {9, 3, "snmpModules"},  // 1.3.6.1.6.3
    {313, 10, "snmpFrameworkMIB"},  // 1.3.6.1.6.3.10
    {313, 11, "snmpMPDMIB"},  // 1.3.6.1.6.3.11
    {313, 15, "snmpUsmMIB"},  // 1.3.6.1.6.3.15
    {314, 1, "snmpFrameworkAdmin"},  // 1.3.6.1.6.3.10.1
    {314, 2, "snmpFrameworkMIBObjects"},  // 1.3.6.1.6.3.10.2
    {314, 3, "snmpFrameworkMIBConformance"},  // 1.3.6.1.6.3.10.3
    {318, 1, "snmpEngine"},  // 1.3.6.1.6.3.10.2.1
    {320, 1, "snmpEngineID"},  // 1.3.6.1.6.3.10.2.1.1
    {320, 2, "snmpEngineBoots"},  // 1.3.6.1.6.3.10.2.1.2
    {320, 3, "snmpEngineTime"},  // 1.3.6.1.6.3.10.2.1.3
    {320, 4, "snmpEngineMaxMessageSize"},  // 1.3.6.1.6.3.10.2.1.4
    {315, 1, "snmpMPDAdmin"},  // 1.3.6.1.6.3.11.1
    {315, 2, "snmpMPDMIBObjects"},  // 1.3.6.1.6.3.11.2
    {315, 3, "snmpMPDMIBConformance"},  // 1.3.6.1.6.3.11.3
    {326, 1, "snmpMPDStats"},  // 1.3.6.1.6.3.11.2.1
    {328, 1, "snmpUnknownSecurityModels"},  // 1.3.6.1.6.3.11.2.1.1
    {328, 2, "snmpInvalidMsgs"},  // 1.3.6.1.6.3.11.2.1.2
    {328, 3, "snmpUnknownPDUHandlers"},  // 1.3.6.1.6.3.11.2.1.3
    {327, 1, "snmpMPDMIBCompliances"},  // 1.3.6.1.6.3.11.3.1
    {327, 2, "snmpMPDMIBGroups"},  // 1.3.6.1.6.3.11.3.2
    {316, 1, "usmMIBObjects"},  // 1.3.6.1.6.3.15.1
    {316, 2, "usmMIBConformance"},  // 1.3.6.1.6.3.15.2
    {334, 1, "usmStats"},  // 1.3.6.1.6.3.15.1.1
    {334, 2, "usmUser"},  // 1.3.6.1.6.3.15.1.2
    {336, 1, "usmStatsUnsupportedSecLevels"},  // 1.3.6.1.6.3.15.1.1.1
    {336, 2, "usmStatsNotInTimeWindows"},  // 1.3.6.1.6.3.15.1.1.2
    {336, 3, "usmStatsUnknownUserNames"},  // 1.3.6.1.6.3.15.1.1.3
    {336, 4, "usmStatsUnknownEngineIDs"},  // 1.3.6.1.6.3.15.1.1.4
    {336, 5, "usmStatsWrongDigests"},  // 1.3.6.1.6.3.15.1.1.5
    {336, 6, "usmStatsDecryptionErrors"},  // 1.3.6.1.6.3.15.1.1.6
    {337, 1, "usmUserSpinLock"},  // 1.3.6.1.6.3.15.1.2.1
    {337, 2, "usmUserTable"},  // 1.3.6.1.6.3.15.1.2.2
    {345, 1, "usmUserEntry"},  // 1.3.6.1.6.3.15.1.2.2.1
    {346, 1, "usmUserEngineID"},  // 1.3.6.1.6.3.15.1.2.2.1.1
    {346, 2, "usmUserName"},  // 1.3.6.1.6.3.15.1.2.2.1.2
    {346, 3, "usmUserSecurityName"},  // 1.3.6.1.6.3.15.1.2.2.1.3
    {346, 4, "usmUserCloneFrom"},  // 1.3.6.1.6.3.15.1.2.2.1.4
    {346, 5, "usmUserAuthProtocol"},  // 1.3.6.1.6.3.15.1.2.2.1.5
    {346, 6, "usmUserAuthKeyChange"},  // 1.3.6.1.6.3.15.1.2.2.1.6
    {346, 7, "usmUserOwnAuthKeyChange"},  // 1.3.6.1.6.3.15.1.2.2.1.7
    {346, 8, "usmUserPrivProtocol"},  // 1.3.6.1.6.3.15.1.2.2.1.8
    {346, 9, "usmUserPrivKeyChange"},  // 1.3.6.1.6.3.15.1.2.2.1.9
    {346, 10, "usmUserOwnPrivKeyChange"},  // 1.3.6.1.6.3.15.1.2.2.1.10
    {346, 11, "usmUserPublic"},  // 1.3.6.1.6.3.15.1.2.2.1.11
    {346, 12, "usmUserStorageType"},  // 1.3.6.1.6.3.15.1.2.2.1.12
    {346, 13, "usmUserStatus"},  // 1.3.6.1.6.3.15.1.2.2.1.13
    {335, 1, "usmMIBCompliances"},  // 1.3.6.1.6.3.15.2.1
    {335, 2, "usmMIBGroups"},  // 1.3.6.1.6.3.15.2.2
};
enum { MIB_NODES = sizeof(mib_rows) / sizeof(mib_rows[0]) };
enum { MIB_MIB = 10, MIB_ENTERPRISES = 210, MIB_EXPERIMENTAL = 6, MIB_SNMPMODULES = 313 };

// First child and next sibling of every node, linked once.
static int16_t mib_child[MIB_NODES], mib_next[MIB_NODES];
static bool mib_linked;

static void mib_link(void)
{
    for (int i = 0; i < MIB_NODES; i++)
        mib_child[i] = mib_next[i] = -1;
    // Rows keep their order among siblings.
    for (int i = MIB_NODES - 1; i > 0; i--) {
        int p = mib_rows[i].parent;
        mib_next[i] = mib_child[p];
        mib_child[p] = (int16_t)i;
    }
    mib_linked = true;
}

static const struct {
    const char *prefix;
    int node;
    u_char oid[5];
    u_int oidlen;
} obj_abrev_list[] = {
    {"", MIB_MIB, {0x2b, 0x06, 0x01, 0x02, 0x01}, 5},
    {"E:", MIB_ENTERPRISES, {0x2b, 0x06, 0x01, 0x04, 0x01}, 5},
    {"X:", MIB_EXPERIMENTAL, {0x2b, 0x06, 0x01, 0x03}, 4},
    {"S:", MIB_SNMPMODULES, {0x2b, 0x06, 0x01, 0x06, 0x03}, 5},
};

static const char *const SnmpVersion[] = {"SNMPv1", "SNMPv2c", "SNMPv2u", "SNMPv3"};

static const char *const ErrorStatus[] = {
    "noError",     "tooBig",       "noSuchName",    "badValue",          "readOnly",
    "genErr",      "noAccess",     "wrongType",     "wrongLength",       "wrongEncoding",
    "wrongValue",  "noCreation",   "inconsistentValue", "resourceUnavailable", "commitFailed",
    "undoFailed",  "authorizationError", "notWritable", "inconsistentName",
};

static const char *const GenericTrap[] = {
    "coldStart", "warmStart", "linkDown", "linkUp", "authenticationFailure",
    "egpNeighborLoss", "enterpriseSpecific",
};

static const u_char DEF_COMMUNITY[] = {'h', 'o', 'l', 'l', 'o', 'w'};

static const char tstr[] = "[|snmp]";

// One element header (and a simple value). Returns the bytes the element
// occupies, or -1 after a diagnostic.
static int asn1_parse(const u_char *p, u_int len, struct be *elem)
{
    u_int hdr = 1;

    elem->asnlen = 0;
    elem->type = BE_ANY;
    if (len < 1) {
        PRINT("[nothing to parse]");
        return -1;
    }
    NEED(p, 1);
    {
        u_int id = U8(p) & 0x1f;
        u_int form = (U8(p) & 0x20) >> 5;
        u_int cls = (U8(p) & 0xc0) >> 6;
        p++;
        len--;
        if (id == 0x1f) {
            id = 0;
            for (;;) {
                if (len < 1) {
                    PRINT("[Xtagfield?]");
                    return -1;
                }
                NEED(p, 1);
                u_int b = U8(p);
                // Kept to 8 bits.
                id = (id * 128 + (b & 0x7f)) & 0xff;
                p++;
                len--;
                hdr++;
                if (!(b & 0x80))
                    break;
            }
        }
        if (len < 1) {
            PRINT("[no asnlen]");
            return -1;
        }
        NEED(p, 1);
        uint32_t asnlen = U8(p);
        p++;
        len--;
        hdr++;
        if (asnlen & 0x80) {
            u_int n = asnlen & 0x7f;
            if (len < n) {
                PRINT("[asnlen? %d<%d]", (int)len, (int)n);
                return -1;
            }
            NEED(p, n);
            asnlen = 0;
            for (u_int i = 0; i < n; i++)
                asnlen = (asnlen << 8) | U8(p + i);
            p += n;
            len -= n;
            hdr += n;
        }
        if (len < asnlen) {
            PRINT("[len%d<asnlen%u]", (int)len, asnlen);
            return -1;
        }
        if ((int)id >= Class[cls].numIDs) {
            PRINT("[id?%c/%s/%d]", *Form[form], Class[cls].name, (int)id);
            return -1;
        }
        elem->asnlen = asnlen;
        elem->id = (u_short)id;
        elem->form = (u_char)form;
        elem->class_ = (u_char)cls;
        elem->data.raw = p;
        elem->contents = p;

        if (form == 0) {
            switch (cls) {
            case UNIVERSAL:
                switch (id) {
                case 2: {
                    NEED(p, asnlen);
                    // An empty integer is 0.
                    uint32_t v = (asnlen > 0 && (U8(p) & 0x80)) ? 0xffffffffu : 0;
                    for (uint32_t i = 0; i < asnlen; i++)
                        v = (v << 8) | U8(p + i);
                    elem->data.integer = (int32_t)v;
                    elem->type = BE_INT;
                    break;
                }
                case 4:
                    elem->type = BE_STR;
                    elem->data.str = p;
                    break;
                case 5:
                    elem->type = BE_NULL;
                    break;
                case 6:
                    elem->type = BE_OID;
                    break;
                default:
                    elem->type = BE_OCTET;
                    PRINT("[P/U/%s]", Class[cls].Id[id]);
                    break;
                }
                break;
            case APPLICATION:
                switch (id) {
                case 0:
                    elem->type = BE_INETADDR;
                    break;
                case 1:
                case 2:
                case 3: {
                    NEED(p, asnlen);
                    uint32_t v = 0;
                    for (uint32_t i = 0; i < asnlen; i++)
                        v = (v << 8) | U8(p + i);
                    elem->data.uns = v;
                    elem->type = BE_UNS;
                    break;
                }
                case 6: {
                    NEED(p, asnlen);
                    uint32_t hi = 0, lo = 0;
                    for (uint32_t i = 0; i < asnlen; i++) {
                        hi = (hi << 8) | (lo >> 24);
                        lo = (lo << 8) | U8(p + i);
                    }
                    elem->data.uns64.high = hi;
                    elem->data.uns64.low = lo;
                    elem->type = BE_UNS64;
                    break;
                }
                default:
                    elem->type = BE_OCTET;
                    PRINT("[P/A/%s]", Class[cls].Id[id]);
                    break;
                }
                break;
            case CONTEXT:
                switch (id) {
                case 0: elem->type = BE_NOSUCHOBJECT; break;
                case 1: elem->type = BE_NOSUCHINST; break;
                case 2: elem->type = BE_ENDOFMIBVIEW; break;
                }
                break;
            default:
                PRINT("[P/%s/%s]", Class[cls].name, Class[cls].Id[id]);
                NEED(p, asnlen);
                elem->type = BE_OCTET;
                break;
            }
        } else {
            switch (cls) {
            case UNIVERSAL:
                if (id == 16) {
                    elem->type = BE_SEQ;
                } else {
                    elem->type = BE_OCTET;
                    PRINT("C/U/%s", Class[cls].Id[id]);
                }
                break;
            case CONTEXT:
                elem->type = BE_PDU;
                break;
            default:
                elem->type = BE_OCTET;
                PRINT("C/%s/%s", Class[cls].name, Class[cls].Id[id]);
                break;
            }
        }
        return (int)(hdr + asnlen);
    }
trunc:
    PRINT("%s", tstr);
    return -1;
}

// One element of an identifier: a name while the cursor finds one, else
// the number.
static void obj_print(int *objp, uint32_t o, bool dot)
{
    if (*objp >= 0) {
        int n = *objp;
        while (n >= 0 && mib_rows[n].oid != o)
            n = mib_next[n];
        *objp = n;
    }
    if (*objp >= 0) {
        PRINT("%s%s", dot ? "." : "", mib_rows[*objp].desc);
        *objp = mib_child[*objp];
    } else {
        PRINT("%s%u", dot ? "." : "", o);
    }
}

static int asn1_print_oid(const struct be *elem)
{
    const u_char *p = elem->contents;
    u_int i = elem->asnlen;
    int objp = -1;
    int first = -1;

    if (!mib_linked)
        mib_link();
    if (!gndo->ndo_nflag && elem->asnlen > 2) {
        for (const auto &a : obj_abrev_list) {
            // Only an identifier at least as long as the prefix can match.
            if (elem->asnlen < a.oidlen)
                continue;
            NEED(p, a.oidlen);
            if (memcmp(p, a.oid, a.oidlen) == 0) {
                PRINT("%s", a.prefix);
                objp = mib_child[a.node];
                i -= a.oidlen;
                p += a.oidlen;
                first = 1;
                break;
            }
        }
    }
    {
        uint32_t o = 0;
        for (; i > 0; i--, p++) {
            NEED(p, 1);
            if (o > (UINT32_MAX >> 7)) {
                PRINT("[sub-id>32bits]");
                return -1;
            }
            o = (o << 7) | (U8(p) & 0x7f);
            if (U8(p) & 0x80)
                continue;
            if (first < 0) {
                if (!gndo->ndo_nflag)
                    objp = 0;
                first = 0;
                uint32_t s = o / 40;
                if (s > 2)
                    s = 2;
                obj_print(&objp, s, true);
                o -= s * 40;
            }
            obj_print(&objp, o, first == 0);
            if (--first < 0)
                first = 0;
            o = 0;
        }
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static bool snmp_isprint(u_int c)
{
    return (c >= 0x20 && c <= 0x7e) || (c >= '\t' && c <= '\r');
}

static int asn1_print(const struct be *elem)
{
    const u_char *p = elem->contents;
    uint32_t asnlen = elem->asnlen;

    switch (elem->type) {
    case BE_OCTET:
        NEED(p, asnlen);
        for (uint32_t i = 0; i < asnlen; i++)
            PRINT("_%.2x", U8(p + i));
        break;
    case BE_NULL:
        break;
    case BE_OID:
        return asn1_print_oid(elem);
    case BE_INT:
        PRINT("%d", elem->data.integer);
        break;
    case BE_UNS:
        PRINT("%u", elem->data.uns);
        break;
    case BE_UNS64:
        PRINT("%" PRIu64, ((uint64_t)elem->data.uns64.high << 32) | elem->data.uns64.low);
        break;
    case BE_STR: {
        NEED(p, asnlen);
        bool printable = true;
        for (uint32_t i = 0; i < asnlen; i++) {
            if (!snmp_isprint(U8(p + i))) {
                printable = false;
                break;
            }
        }
        if (printable) {
            PRINT("\"");
            if (fn_printn(p, asnlen, gndo->ndo_snapend)) {
                PRINT("\"");
                goto trunc;
            }
            PRINT("\"");
        } else {
            for (uint32_t i = 0; i < asnlen; i++)
                PRINT("%s%.2x", i == 0 ? "" : "_", U8(p + i));
        }
        break;
    }
    case BE_SEQ:
        PRINT("Seq(%u)", asnlen);
        break;
    case BE_INETADDR:
        if (asnlen != 4)
            PRINT("[inetaddr len!=%d]", 4);
        NEED(p, asnlen);
        for (uint32_t i = 0; i < asnlen; i++)
            PRINT("%s%u", i == 0 ? "" : ".", U8(p + i));
        break;
    case BE_NOSUCHOBJECT:
    case BE_NOSUCHINST:
    case BE_ENDOFMIBVIEW:
        PRINT("[%s]", Class[EXCEPTIONS].Id[elem->id]);
        break;
    case BE_PDU:
        PRINT("%s(%u)", Class[CONTEXT].Id[elem->id], asnlen);
        break;
    case BE_ANY:
        PRINT("[BE_ANY!?]");
        break;
    default:
        PRINT("[be!?]");
        break;
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static const char *error_status(int v, char *buf, size_t n)
{
    if (v >= 0 && v < (int)(sizeof(ErrorStatus) / sizeof(ErrorStatus[0])))
        return ErrorStatus[v];
    snprintf(buf, n, "err=%u", (u_int)v);
    return buf;
}

// Parses the next element of the given kind into elem; on a failure, or an
// element of another kind (complaint and element printed), false.
#define EXPECT(kind, complaint)                          \
    do {                                                 \
        if ((count = asn1_parse(np, length, &elem)) < 0) \
            return;                                      \
        if (elem.type != (kind)) {                       \
            PRINT(complaint);                            \
            asn1_print(&elem);                           \
            return;                                      \
        }                                                \
    } while (0)
#define ADVANCE()               \
    do {                        \
        np += count;            \
        length -= (u_int)count; \
    } while (0)

static bool pdu_is_request(u_int id)
{
    return id == 0 || id == 1 || id == 3 || id == 6 || id == 7 || id == 8;
}

static void varbind_print(u_int pduid, const u_char *np, u_int length)
{
    struct be elem;
    int count;

    EXPECT(BE_SEQ, "[!SEQ of varbind]");
    if ((u_int)count < length)
        PRINT("[%d extra after SEQ of varbind]", (int)(length - (u_int)count));
    length = elem.asnlen;
    np = elem.contents;

    while (length > 0) {
        PRINT(" ");
        EXPECT(BE_SEQ, "[!varbind]");
        const u_char *vbend = np + count;
        u_int vblength = length - (u_int)count;
        np = elem.contents;
        length = elem.asnlen;

        EXPECT(BE_OID, "[objName!=OID]");
        if (asn1_print(&elem) < 0)
            return;
        ADVANCE();

        if (pduid != 0 && pduid != 1 && pduid != 5)
            PRINT("=");

        if ((count = asn1_parse(np, length, &elem)) < 0)
            return;
        if (pduid == 0 || pduid == 1 || pduid == 5) {
            if (elem.type != BE_NULL) {
                PRINT("[objVal!=NULL]");
                if (asn1_print(&elem) < 0)
                    return;
            }
        } else if (elem.type != BE_NULL) {
            if (asn1_print(&elem) < 0)
                return;
        }
        np = vbend;
        length = vblength;
    }
}

static void snmppdu_print(u_int pduid, const u_char *np, u_int length)
{
    struct be elem;
    int count;
    int error = 0;
    char buf[16];

    EXPECT(BE_INT, "[reqId!=INT]");
    if (gndo->ndo_vflag)
        PRINT("R=%d ", elem.data.integer);
    ADVANCE();

    EXPECT(BE_INT, "[errorStatus!=INT]");
    if (pdu_is_request(pduid) && elem.data.integer != 0) {
        PRINT("[errorStatus(%s)!=0]", error_status(elem.data.integer, buf, sizeof(buf)));
    } else if (pduid == 5) {
        PRINT(" N=%d", elem.data.integer);
    } else if (elem.data.integer != 0) {
        PRINT(" %s", error_status(elem.data.integer, buf, sizeof(buf)));
        error = elem.data.integer;
    }
    ADVANCE();

    EXPECT(BE_INT, "[errorIndex!=INT]");
    if (pdu_is_request(pduid) && elem.data.integer != 0) {
        PRINT("[errorIndex(%d)!=0]", elem.data.integer);
    } else if (pduid == 5) {
        PRINT(" M=%d", elem.data.integer);
    } else if (elem.data.integer != 0) {
        if (!error)
            PRINT("[errorIndex(%d) w/o errorStatus]", elem.data.integer);
        else
            PRINT("@%d", elem.data.integer);
    } else if (error) {
        PRINT("[errorIndex==0]");
    }
    ADVANCE();

    varbind_print(pduid, np, length);
}

static void trappdu_print(const u_char *np, u_int length)
{
    struct be elem;
    int count;

    PRINT(" ");
    EXPECT(BE_OID, "[enterprise!=OID]");
    if (asn1_print(&elem) < 0)
        return;
    ADVANCE();
    PRINT(" ");

    EXPECT(BE_INETADDR, "[agent-addr!=INETADDR]");
    if (asn1_print(&elem) < 0)
        return;
    ADVANCE();

    EXPECT(BE_INT, "[generic-trap!=INT]");
    int generic = elem.data.integer;
    if (generic >= 0 && generic < (int)(sizeof(GenericTrap) / sizeof(GenericTrap[0])))
        PRINT(" %s", GenericTrap[generic]);
    else
        PRINT(" gt=%d", generic);
    ADVANCE();

    EXPECT(BE_INT, "[specific-trap!=INT]");
    if (generic == 6)
        PRINT(" s=%d", elem.data.integer);
    else if (elem.data.integer != 0)
        PRINT("[specific-trap(%d)!=0]", elem.data.integer);
    ADVANCE();
    PRINT(" ");

    EXPECT(BE_UNS, "[time-stamp!=TIMETICKS]");
    if (asn1_print(&elem) < 0)
        return;
    ADVANCE();

    varbind_print(4, np, length);
}

static void pdu_print(const u_char *np, u_int length, int version)
{
    struct be pdu;
    int count;

    if ((count = asn1_parse(np, length, &pdu)) < 0)
        return;
    if (pdu.type != BE_PDU) {
        PRINT("[no PDU]");
        return;
    }
    if ((u_int)count < length)
        PRINT("[%d extra after PDU]", (int)(length - (u_int)count));
    if (gndo->ndo_vflag)
        PRINT("{ ");
    if (asn1_print(&pdu) < 0)
        return;
    PRINT(" ");
    if (version == 0 && pdu.id >= 5 && pdu.id <= 8) {
        PRINT("[v2 PDU in v1 message]");
        return;
    }
    if (version == 1 && pdu.id == 4) {
        PRINT("[v1 PDU in v2 message]");
        return;
    }
    if (pdu.id == 4)
        trappdu_print(pdu.contents, pdu.asnlen);
    else
        snmppdu_print(pdu.id, pdu.contents, pdu.asnlen);
    if (gndo->ndo_vflag)
        PRINT(" } ");
}

static void scopedpdu_print(const u_char *np, u_int length, int version)
{
    struct be elem;
    int count;

    EXPECT(BE_SEQ, "[!scoped PDU]");
    length = elem.asnlen;
    np = elem.contents;

    EXPECT(BE_STR, "[contextEngineID!=STR]");
    if (!CAPTURED(elem.data.str, elem.asnlen)) {
        PRINT("%s", tstr);
        return;
    }
    PRINT("E= ");
    for (uint32_t i = 0; i < elem.asnlen; i++)
        PRINT("0x%02X", U8(elem.data.str + i));
    PRINT(" ");
    ADVANCE();

    EXPECT(BE_STR, "[contextName!=STR]");
    if (!CAPTURED(elem.data.str, elem.asnlen)) {
        PRINT("%s", tstr);
        return;
    }
    PRINT("C=");
    fn_printn(elem.data.str, elem.asnlen, nullptr);
    PRINT(" ");
    ADVANCE();

    pdu_print(np, length, version);
}

static void community_print(const u_char *np, u_int length, int version)
{
    struct be elem;
    int count;

    EXPECT(BE_STR, "[comm!=STR]");
    if (!CAPTURED(elem.data.str, elem.asnlen)) {
        PRINT("%s", tstr);
        return;
    }
    if (!(elem.asnlen == sizeof(DEF_COMMUNITY) &&
          memcmp(elem.data.str, DEF_COMMUNITY, sizeof(DEF_COMMUNITY)) == 0)) {
        PRINT("C=");
        fn_printn(elem.data.str, elem.asnlen, nullptr);
        PRINT(" ");
    }
    ADVANCE();
    pdu_print(np, length, version);
}

static void usm_print(const u_char *np, u_int length)
{
    struct be elem;
    int count;

    EXPECT(BE_SEQ, "[!usm]");
    np = elem.contents;
    length = elem.asnlen;

    EXPECT(BE_STR, "[msgAuthoritativeEngineID!=STR]");
    ADVANCE();
    EXPECT(BE_INT, "[msgAuthoritativeEngineBoots!=INT]");
    if (gndo->ndo_vflag)
        PRINT("B=%d ", elem.data.integer);
    ADVANCE();
    EXPECT(BE_INT, "[msgAuthoritativeEngineTime!=INT]");
    if (gndo->ndo_vflag)
        PRINT("T=%d ", elem.data.integer);
    ADVANCE();
    EXPECT(BE_STR, "[msgUserName!=STR]");
    if (!CAPTURED(elem.data.str, elem.asnlen)) {
        PRINT("%s", tstr);
        return;
    }
    PRINT("U=");
    fn_printn(elem.data.str, elem.asnlen, nullptr);
    PRINT(" ");
    ADVANCE();
    EXPECT(BE_STR, "[msgAuthenticationParameters!=STR]");
    ADVANCE();
    EXPECT(BE_STR, "[msgPrivacyParameters!=STR]");
    ADVANCE();
    if (length != 0)
        PRINT("[%d extra after usm SEQ]", (int)length);
}

static void v3msg_print(const u_char *np, u_int length)
{
    struct be elem;
    int count;

    EXPECT(BE_SEQ, "[!message]");
    const u_char *xnp = np + count;
    u_int xlength = length - (u_int)count;
    np = elem.contents;
    length = elem.asnlen;

    if (gndo->ndo_vflag)
        PRINT("{ ");

    EXPECT(BE_INT, "[msgID!=INT]");
    ADVANCE();
    EXPECT(BE_INT, "[msgMaxSize!=INT]");
    ADVANCE();
    EXPECT(BE_STR, "[msgFlags!=STR]");
    if (elem.asnlen != 1) {
        PRINT("[msgFlags size %d]", (int)elem.asnlen);
        return;
    }
    if (!CAPTURED(elem.data.str, 1)) {
        PRINT("%s", tstr);
        return;
    }
    {
        u_int flags = U8(elem.data.str);
        if (flags != 0 && flags != 1 && flags != 3 && flags != 4 && flags != 5 && flags != 7) {
            PRINT("[msgFlags=0x%02X]", flags);
            return;
        }
        PRINT("F=");
        if (flags & 0x1)
            PRINT("a");
        if (flags & 0x2)
            PRINT("p");
        if (flags & 0x4)
            PRINT("r");
        PRINT(" ");
    }
    ADVANCE();

    EXPECT(BE_INT, "[msgSecurityModel!=INT]");
    int model = elem.data.integer;
    ADVANCE();
    if (length != 0)
        PRINT("[%d extra after message SEQ]", (int)length);
    if (gndo->ndo_vflag)
        PRINT("} ");
    if (model != 3) {
        PRINT("[security model %d]", model);
        return;
    }
    if (gndo->ndo_vflag)
        PRINT("{ USM ");

    np = xnp;
    length = xlength;
    EXPECT(BE_STR, "[msgSecurityParameters!=STR]");
    ADVANCE();
    usm_print(elem.data.str, elem.asnlen);
    if (gndo->ndo_vflag) {
        PRINT("} ");
        PRINT("{ ScopedPDU ");
    }

    scopedpdu_print(np, length, 3);
    if (gndo->ndo_vflag)
        PRINT("} ");
}

void snmp_print(const u_char *np, u_int length)
{
    struct be elem;
    int count;

    PRINT(" ");
    EXPECT(BE_SEQ, "[!init SEQ]");
    if ((u_int)count < length)
        PRINT("[%d extra after iSEQ]", (int)(length - (u_int)count));
    length = elem.asnlen;
    np = elem.contents;

    EXPECT(BE_INT, "[version!=INT]");
    int version = elem.data.integer;
    switch (version) {
    case 0:
    case 1:
    case 3:
        if (gndo->ndo_vflag)
            PRINT("{ %s ", SnmpVersion[version]);
        break;
    default:
        PRINT("[version = %d]", version);
        return;
    }
    ADVANCE();

    if (version == 3)
        v3msg_print(np, length);
    else
        community_print(np, length, version);

    if (gndo->ndo_vflag)
        PRINT("} ");
}
