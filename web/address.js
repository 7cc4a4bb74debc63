// The page's state in the fragment of its address, written and read: the open windows front to
// back, the input window's names and choices, and the names, choices and draws that made the
// result window's texts and the card's. Pure: no page, no engine.
//
// A fragment is "#" FormatVersion "." and the state's bytes in base64url, the last four of
// them the CRC-32 of the others, so that a link cut short or edited is told from a good one.
// The bytes, in this order:
//   the open windows: their count, then each window's index in `windows`, front first;
//   the profiles: their count, then each profile's surname and given name (each its count of
//     UTF-16 code units as a base-128 number, then the units, low byte first) and its three
//     choices, one byte each;
//   the input window's profile, by its index in the profiles;
//   if the result window is open: its profile's index and its four draws, three bytes each,
//     high byte first;
//   if the card is open: the same for the diagnosis it shows, then its gender, one byte.

export const FormatVersion = 1;

const DrawCount = 4;
const DrawBytes = 3;
const CheckBytes = 4;

const crcTable = Array.from({ length: 256 }, (_, byte) => {
    let crc = byte;
    for (let bit = 0; bit < 8; ++bit) {
        crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
    }
    return crc >>> 0;
});
function crc32(bytes, end) {
    let crc = 0xffffffff;
    for (let index = 0; index < end; ++index) {
        crc = crcTable[(crc ^ bytes[index]) & 0xff] ^ (crc >>> 8);
    }
    return (crc ^ 0xffffffff) >>> 0;
}

const Base64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const base64Values = new Map([...Base64].map((character, value) => [character, value]));

function base64Of(bytes) {
    let text = '';
    for (let start = 0; start < bytes.length; start += 3) {
        const group = (bytes[start] << 16) | ((bytes[start + 1] ?? 0) << 8) | (bytes[start + 2] ?? 0);
        const characters = Math.min(4, Math.ceil(((bytes.length - start) * 8) / 6));
        for (let shift = 18, count = 0; count < characters; shift -= 6, ++count) {
            text += Base64[(group >> shift) & 63];
        }
    }
    return text;
}

// The bytes of a base64url text without padding, or null where it is not one.
function bytesOf(text) {
    if (text.length % 4 === 1) {
        return null;
    }
    const bytes = new Uint8Array(Math.floor((text.length * 6) / 8));
    let bits = 0;
    let held = 0;
    let written = 0;
    for (const character of text) {
        const value = base64Values.get(character);
        if (value === undefined) {
            return null;
        }
        held = (held << 6) | value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes[written++] = (held >> bits) & 0xff;
            held &= (1 << bits) - 1;
        }
    }
    // The bits after the last whole byte are zero in a text this module wrote.
    return held === 0 ? bytes : null;
}

class ByteWriter {
    constructor() {
        this.bytes = new Uint8Array(64);
        this.length = 0;
    }
    room(count) {
        if (this.length + count > this.bytes.length) {
            const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.length + count));
            grown.set(this.bytes.subarray(0, this.length));
            this.bytes = grown;
        }
    }
    byte(value) {
        this.room(1);
        this.bytes[this.length++] = value;
    }
    number(value, count) {
        for (let shift = 8 * (count - 1); shift >= 0; shift -= 8) {
            this.byte(Math.floor(value / 2 ** shift) & 0xff);
        }
    }
    count(value) {
        let rest = value;
        while (rest >= 0x80) {
            this.byte((rest & 0x7f) | 0x80);
            rest = Math.floor(rest / 0x80);
        }
        this.byte(rest);
    }
    text(value) {
        this.count(value.length);
        this.room(2 * value.length);
        for (let index = 0; index < value.length; ++index) {
            const unit = value.charCodeAt(index);
            this.bytes[this.length++] = unit & 0xff;
            this.bytes[this.length++] = unit >> 8;
        }
    }
    done() {
        return this.bytes.subarray(0, this.length);
    }
}

// Reads the bytes of a state; every read past their end, or of a value out of its range,
// throws Unreadable.
class Unreadable extends Error {}
class ByteReader {
    constructor(bytes, end) {
        this.bytes = bytes;
        this.position = 0;
        this.end = end;
    }
    byte(below = 256) {
        if (this.position >= this.end || this.bytes[this.position] >= below) {
            throw new Unreadable();
        }
        return this.bytes[this.position++];
    }
    number(count) {
        let value = 0;
        for (let read = 0; read < count; ++read) {
            value = value * 256 + this.byte();
        }
        return value;
    }
    count() {
        let value = 0;
        for (let scale = 1; ; scale *= 0x80) {
            const byte = this.byte();
            value += (byte & 0x7f) * scale;
            if (byte < 0x80) {
                return value;
            }
            // A count longer than the bytes themselves is no count of this module's.
            if (scale > this.end) {
                throw new Unreadable();
            }
        }
    }
    text() {
        const length = this.count();
        if (2 * length > this.end - this.position) {
            throw new Unreadable();
        }
        let text = '';
        // In pieces, since a call takes only so many arguments and a name has no length limit.
        for (let done = 0; done < length; done += 8192) {
            const units = [];
            for (let unit = done; unit < Math.min(length, done + 8192); ++unit) {
                units.push(this.bytes[this.position] | (this.bytes[this.position + 1] << 8));
                this.position += 2;
            }
            text += String.fromCharCode(...units);
        }
        return text;
    }
}

const sameProfile = (a, b) => a.surname === b.surname && a.givenName === b.givenName &&
    a.gender === b.gender && a.leaning === b.leaning && a.temperament === b.temperament;

// The format for a page of the given windows (the input window first, then the result window
// and the card) and the given number of options in each of the three choices.
//
// A state is { open, input, result, card }: open, the names of the open windows, front first,
// the input window among them; input, a profile { surname, givenName, gender, leaning,
// temperament } with each choice an option's index; result, when its window is open,
// { profile, draws }, draws being the diagnosis's four draws, whole numbers below 2^24; card,
// when it is open, { profile, draws, gender }.
export function addressFormat({ windows, choiceCounts }) {
    const [inputName, resultName, cardName] = windows;

    // The fragment, "#" included, that holds the state.
    function write(state) {
        const profiles = [];
        const indexOf = (profile) => {
            let index = profiles.findIndex((known) => sameProfile(known, profile));
            if (index < 0) {
                index = profiles.push(profile) - 1;
            }
            return index;
        };
        const diagnoses = [];
        const input = indexOf(state.input);
        if (state.open.includes(resultName)) {
            diagnoses.push({ profile: indexOf(state.result.profile), draws: state.result.draws });
        }
        if (state.open.includes(cardName)) {
            diagnoses.push({ profile: indexOf(state.card.profile), draws: state.card.draws,
                             gender: state.card.gender });
        }
        const bytes = new ByteWriter();
        bytes.byte(state.open.length);
        for (const name of state.open) {
            bytes.byte(windows.indexOf(name));
        }
        bytes.byte(profiles.length);
        for (const profile of profiles) {
            bytes.text(profile.surname);
            bytes.text(profile.givenName);
            for (const choice of [profile.gender, profile.leaning, profile.temperament]) {
                bytes.byte(choice);
            }
        }
        bytes.byte(input);
        for (const diagnosis of diagnoses) {
            bytes.byte(diagnosis.profile);
            for (const draw of diagnosis.draws) {
                bytes.number(draw, DrawBytes);
            }
            if (diagnosis.gender !== undefined) {
                bytes.byte(diagnosis.gender);
            }
        }
        bytes.number(crc32(bytes.bytes, bytes.length), CheckBytes);
        return `#${FormatVersion}.${base64Of(bytes.done())}`;
    }

    function readState(bytes) {
        const end = bytes.length - CheckBytes;
        if (end < 0) {
            throw new Unreadable();
        }
        const check = new ByteReader(bytes, bytes.length);
        check.position = end;
        if (check.number(CheckBytes) !== crc32(bytes, end)) {
            throw new Unreadable();
        }
        const reader = new ByteReader(bytes, end);
        const open = [];
        for (let count = reader.byte(windows.length + 1); open.length < count;) {
            const name = windows[reader.byte(windows.length)];
            if (open.includes(name)) {
                throw new Unreadable();
            }
            open.push(name);
        }
        if (!open.includes(inputName)) {
            throw new Unreadable();
        }
        const profiles = [];
        for (let count = reader.byte(windows.length + 1); profiles.length < count;) {
            const surname = reader.text();
            const givenName = reader.text();
            const [gender, leaning, temperament] = choiceCounts.map((options) => reader.byte(options));
            profiles.push({ surname, givenName, gender, leaning, temperament });
        }
        const profile = () => profiles[reader.byte(profiles.length)];
        const draws = () => Array.from({ length: DrawCount }, () => reader.number(DrawBytes));
        const state = { open, input: profile() };
        if (open.includes(resultName)) {
            state.result = { profile: profile(), draws: draws() };
        }
        if (open.includes(cardName)) {
            state.card = { profile: profile(), draws: draws(), gender: reader.byte(choiceCounts[0]) };
        }
        if (reader.position !== end) {
            throw new Unreadable();
        }
        return state;
    }

    // What a fragment ("#" included or not) holds: { state } for one this format wrote,
    // { state: null } for none at all, { error: 'later' } for one of a later format, and
    // { error: 'unreadable' } for one cut short, edited or not of this page.
    function read(fragment) {
        const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
        if (text === '') {
            return { state: null };
        }
        const match = /^(0|[1-9]\d{0,5})\.(.*)$/s.exec(text);
        if (!match || Number(match[1]) < FormatVersion) {
            return { error: 'unreadable' };
        }
        if (Number(match[1]) > FormatVersion) {
            return { error: 'later' };
        }
        const bytes = bytesOf(match[2]);
        if (!bytes) {
            return { error: 'unreadable' };
        }
        try {
            return { state: readState(bytes) };
        } catch (error) {
            if (error instanceof Unreadable) {
                return { error: 'unreadable' };
            }
            throw error;
        }
    }

    return { write, read };
}
