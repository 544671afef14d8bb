// Invented full names for the sample cast. First names are never reused, and
// each surname is used once, so no two cast members can be confused by name.
// The pairing is a fixed shuffle, so regenerating never renames anybody.
import { makeRandom } from './random.mjs';

const MALE_FIRST = `
Aaron Abel Adrian Alden Alvin Ambrose Anders Angus Ansel Arjun Arlo Arthur
Barnaby Basil Benedict Bram Brendan Caleb Callum Casper Cedric
Clement Conrad Cyrus Dalton Damian Declan Desmond Diego Dorian Edgar
Elias Elliot Emil Emmett Ernest Ezra Felix Fergus Finn Gareth Gideon
Gilbert Gordon Graham Gustav Hamish Harvey Hector Hiro Horace Hugo Isaac Ivor
Jasper Jerome Joel Jonah Julian Kasim Kenji Kofi Lars Laurence Leander
Leon Linus Lionel Lorcan Lucian Magnus Malcolm Marcus Mateo Milo
Nathan Neville Niall Nico Noel Oren Osric Otto Owen Pascal Percy
Philip Quentin Rafael Ravi Remy Reuben Rhys Roland Rowan Rufus Rupert
Samir Silas Soren Stanley Tariq Tavish Teodor Theo Tobias Tomas Ulric Umar
Vernon Victor Vincent Wallace Warren Wendell Wesley Wilbur Xavier Yannick Yusuf
Zane
`;

const FEMALE_FIRST = `
Abigail Ada Adele Agnes Aisha Alma Amara Anika Astrid Aurora Beatrix Bianca
Blythe Briony Camille Carmen Celeste Clara Cora Dahlia Daisy Delia Dora Edith
Eileen Elena Eliza Elodie Esme Estelle Eva Farida Fern Fiona Flora Freya Gemma
Greer Greta Hana Harriet Hazel Helena Hilda Imogen Ines Ingrid Iris Isla Ivy
Jade Johanna Josephine Juno Kaia Keiko Keira Leila Lena Leona Lila Linnea Lorna
Louisa Lucia Lydia Mabel Maeve Maisie Marta Matilda Maya Mei Mina Miriam Nadia
Naomi Nell Nina Noor Nora Odette Olive Opal Orla Paloma Pearl Petra Phoebe
Priya Rhea Rosa Rosalind Rowena Ruth Sabine Selma Sienna Signe Sofia Sunita Tabitha
Talia Tamsin Thea Tova Una Ursula Valerie Vera Violet Wanda Willa Winona Xenia
Yara Yolanda Zara Zelda
`;

const SURNAMES = `
Abbott Adeyemi Aldridge Alvarez Ashdown Ashworth Aziz Bakker Bamford Barlow
Becker Beckett Bellamy Berg Blackwood Bramley Brandt Brightwell Burrows Byrne
Calloway Carver Castillo Caulfield Chalmers Chandler Cobb Colby Corrigan Costa
Crane Crowther Dalby Darrow Davenport Delaney Demir Dempsey Doyle Draycott
Dunmore Duval Elgin Ellery Emberley Fairbank Falkner Fenwick Ferrara Finch
Fletcher Forsythe Foxley Fraser Galloway Garside Gilmore Goodwin Greaves
Greenhalgh Hadley Haddad Halloran Hargreaves Hartley Haugen Hawthorne Haywood
Herrera Hoffmann Hollis Holloway Horvat Huxley Ingram Irving Iyer Jansen Jarvis
Keane Kendrick Kershaw Kingsley Kirkland Kowalski Kruger Lambert Langley Larkin
Lefevre Lindqvist Lockwood Lowry Lyndon Mackay Maddox Mallory Marlowe Mensah
Mercer Merrick Molyneux Moreau Moretti Morland Munro Nakamura Nasser Navarro
Newbury Norcross Novak Nye Oakley Okafor Oldham Ormsby Ortega Osborne Padgett
Pemberton Penrose Pereira Petrov Pickering Prescott Quigley Quinlan Radcliffe
Ramsay Redfern Renwick Ridley Romero Rook Rossi Rowntree Rutherford Sackville
Salter Sandford Sawyer Selby Shepley Slater Soames Stanton Stirling Strickland
Sutcliffe Talbot Tanaka Tanner Thackeray Thorne Tindall Trevelyan Tully
Underhill Upton Varga Vickers Visser Vogel Volkov Wadsworth Walcott Wardell
Waverley Webber Wexford Whitaker Whitlock Winslow Woodhouse Wren Yardley Yates
Yilmaz Yorke Zeller Achebe Alcott Amberley Arkwright Ashby Aulton Bexley
Birchall Blaydon Brackley Bristow Caddick Callan Carrow Challis Cheveley
Colquhoun Copley Cresswell Dallimore Danvers Dearden Elsworth Etherton
Fairlie Farnham Fennimore Gadsby Garrick Gethin Goring Halsey Harrowby Hebden
Heskin Hindle Ibbotson Jessop Kilbride Lacey Landry Leverett Linacre Loxley
Maitland Marchetti Mendez Morcombe Nettleton Nowak Oakden Pardoe Pellow
Quaife Rainford Rendell Tarrant Threlfall Venning
`;

const words = (text) => text.split(/\s+/).filter(Boolean);

function shuffled(list, seedText) {
  const random = makeRandom(seedText);
  const out = list.slice();
  for (let i = out.length - 1; i > 0; i--) {
    const j = random.below(i + 1);
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

// Returns { male: [names], female: [names] }; the caller checks the rules.
export function castNames() {
  const male = words(MALE_FIRST);
  const female = words(FEMALE_FIRST);
  const surnames = shuffled(words(SURNAMES), 'four-faces surnames');
  return {
    male: male.map((first, i) => `${first} ${surnames[i]}`),
    female: female.map((first, i) => `${first} ${surnames[male.length + i]}`),
  };
}
